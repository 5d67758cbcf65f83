/*
 * Pins the stored text of a password hash, which holds scheme, iteration count, salt and digest
 * parted by dollar signs, and checks that matches() works from those stored fields. Broken hash
 * text has to match none of the passwords tried.
 */
#include "settings/PasswordHash.h"

#include <gtest/gtest.h>

using namespace xumexam;

namespace {

// Figures from an independent PBKDF2-HMAC-SHA256, so hashes made by other tools check here too.
TEST(PasswordHashTest, IsStandardPbkdf2)
{
    EXPECT_EQ(PasswordHash::create(QStringLiteral("password"), "salt").toStdString(),
              "pbkdf2-sha256$100000$c2FsdA==$A5Si7eMyyaE+uC6bJGMWBMMd+Xi04vD70sVJlE+deaU=");
    // create() writes 100000 iterations, so a match at 1000 shows that the count is read from the
    // stored text.
    const QString fewerIterations = QStringLiteral(
        "pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$Bip/O0yvPrFrpqwCUHM57p8+Let1BwH/GjAFL2I5Tm4=");
    EXPECT_TRUE(PasswordHash::matches(fewerIterations, QStringLiteral("試務2024")));
    EXPECT_FALSE(PasswordHash::matches(fewerIterations, QStringLiteral("試務2025")));
}

TEST(PasswordHashTest, UnsetAndMalformedHashesMatchNothing)
{
    // The same salt and digest match 試務2024 at 1000 iterations above, so a mismatch below comes
    // from the changed scheme or count.
    const QString good =
        QStringLiteral("MDEyMzQ1Njc4OWFiY2RlZg==$Bip/O0yvPrFrpqwCUHM57p8+Let1BwH/GjAFL2I5Tm4=");
    for (const QString &hash :
         {PasswordHash::Unset, QString(), QStringLiteral("試務2024"),
          QStringLiteral("pbkdf2-sha1$1000$") + good, QStringLiteral("pbkdf2-sha256$0$") + good,
          QStringLiteral("pbkdf2-sha256$99999999$") + good,
          QStringLiteral("pbkdf2-sha256$1000$MDEy!$Bip/O0yvPrFrpqwCUHM57p8+Let1BwH/GjAFL2I5Tm4="),
          QStringLiteral("pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$Bip/O0yv")}) {
        EXPECT_FALSE(PasswordHash::matches(hash, QStringLiteral("試務2024"))) << hash.toStdString();
        // A fallback that compared the stored text with the password as plain text would accept
        // this.
        EXPECT_FALSE(PasswordHash::matches(hash, hash)) << hash.toStdString();
    }
}

} // namespace
