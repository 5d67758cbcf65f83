#include "PasswordHash.h"

#include <atomic>
#include <gtest/gtest.h>
#include <QStringList>
#include <sodium.h>
#include <thread>
#include <vector>

using namespace xumexam;

namespace {

// Hashes stored before keep logging in, and ours read as libsodium reads them.
TEST(PasswordHashTest, HashesAreLibsodiumsStringFormBothWays)
{
    ASSERT_GE(sodium_init(), 0);
    const QByteArray password = QStringLiteral("密碼pw-01").toUtf8();
    char stored[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str_alg(stored, password.constData(), size_t(password.size()), 2,
                                    19u * 1024 * 1024, crypto_pwhash_ALG_ARGON2ID13),
              0);
    EXPECT_TRUE(PasswordHash::matches(QString::fromLatin1(stored), QStringLiteral("密碼pw-01")));
    EXPECT_FALSE(PasswordHash::matches(QString::fromLatin1(stored), QStringLiteral("密碼pw-02")));

    const QString made = PasswordHash::make(QStringLiteral("密碼pw-01"));
    ASSERT_TRUE(made.startsWith(QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$"))) << made.toStdString();
    const QByteArray madeBytes = made.toLatin1();
    EXPECT_EQ(crypto_pwhash_str_verify(madeBytes.constData(), password.constData(), size_t(password.size())),
              0);
    EXPECT_TRUE(PasswordHash::matches(made, QStringLiteral("密碼pw-01")));
    EXPECT_NE(PasswordHash::make(QStringLiteral("密碼pw-01")), made) << "each hash has a salt of its own";
}

TEST(PasswordHashTest, AnythingButAnArgon2idStringMatchesNothing)
{
    const QString good = PasswordHash::make(QStringLiteral("pw"));
    const QStringList parts = good.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 6);
    const QString salt = parts[4];
    const QString hash = parts[5];
    const QString cases[] = {
        QString(),
        QStringLiteral("pw"),
        QStringLiteral("$argon2i$v=19$m=19456,t=2,p=1$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("$argon2id$v=16$m=19456,t=2,p=1$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("$argon2id$v=19$m=19456,t=3,p=1$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("$argon2id$v=19$m=4194304,t=2,p=1$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("$argon2id$v=19$m=19456,t=0,p=1$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("$argon2id$v=19$m=19456,t=2$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$") + salt + QStringLiteral("=$") + hash,
        QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$") + salt + QLatin1Char('$') +
            hash.left(hash.size() - 1),
        QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$") + salt + QLatin1Char('$') + hash +
            QStringLiteral("$x"),
        PasswordHash::placeholder(good),
    };
    for (const QString &stored : cases)
        EXPECT_FALSE(PasswordHash::matches(stored, QStringLiteral("pw"))) << stored.toStdString();
    EXPECT_TRUE(PasswordHash::matches(good, QStringLiteral("pw")));
}

// A room logging in at once: many workers check at the same time, each getting its own answer.
TEST(PasswordHashTest, ChecksRunningAtOnceEachGetTheirOwnAnswer)
{
    const QString first = PasswordHash::make(QStringLiteral("first"));
    const QString second = PasswordHash::make(QStringLiteral("second"));
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 24; ++t) {
        workers.emplace_back([&, t] {
            const bool even = t % 2 == 0;
            const QString &hash = even ? first : second;
            if (!PasswordHash::matches(hash, even ? QStringLiteral("first") : QStringLiteral("second")) ||
                PasswordHash::matches(hash, even ? QStringLiteral("second") : QStringLiteral("first")))
                ++wrong;
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
