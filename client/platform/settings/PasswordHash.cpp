/*
 * Stores secrets as salted, deliberately slow hashes and checks candidates against them. A stored
 * text has four parts joined by "$": scheme, iteration count, salt and hash, the last two in
 * base64. Since create writes the count and parse reads it back, changing Iterations leaves
 * existing hashes usable. Text that parse cannot read counts as no match, not as an error.
 */
#include "settings/PasswordHash.h"

#include <QHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QtEndian>

namespace xumexam {

namespace {

const QLatin1String Scheme("pbkdf2-sha256");
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
// Bounds what a damaged or hostile settings file can make a check cost.
constexpr int MaxIterations = 10000000;

// PBKDF2-HMAC-SHA256 with one output block, which is exactly the hash's size.
QByteArray derive(const QString &secret, const QByteArray &salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, secret.toUtf8());
    QByteArray block(4, '\0');
    // The block number 1 follows the salt as the bytes 00 00 00 01.
    qToBigEndian<quint32>(1, block.data());
    mac.addData(salt + block);
    QByteArray u = mac.result();
    QByteArray result = u;
    // The first round is already done above, so the loop starts at 1. Each round hashes the
    // previous output, and the result is the XOR of them all; reset keeps the key.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < HashBytes; ++j)
            result[j] = char(result.at(j) ^ u.at(j));
    }
    return result;
}

bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    char difference = 0;
    // Goes through every byte even after a difference, so the time taken does not tell how much of
    // the hash was right.
    for (int i = 0; i < a.size(); ++i)
        difference |= char(a.at(i) ^ b.at(i));
    return difference == 0;
}

// The defaults are invalid, which lets parse return an empty value for text it rejects.
struct ParsedHash
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;

    bool isValid() const { return iterations > 0 && !salt.isEmpty() && hash.size() == HashBytes; }
};

ParsedHash parse(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != Scheme)
        return {};
    ParsedHash parsed;
    bool isNumber = false;
    parsed.iterations = parts.at(1).toInt(&isNumber);
    if (!isNumber || parsed.iterations > MaxIterations)
        return {};
    // Bad base64 turns into an empty array, which isValid then refuses.
    const auto decode = [](const QString &part) {
        const auto result =
            QByteArray::fromBase64Encoding(part.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return result ? *result : QByteArray();
    };
    parsed.salt = decode(parts.at(2));
    parsed.hash = decode(parts.at(3));
    return parsed;
}

} // namespace

// Has no "$" and so never parses: no candidate matches it, not even the word itself.
const QString PasswordHash::Unset = QStringLiteral("unset");

QByteArray PasswordHash::newSalt()
{
    QByteArray salt(SaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return salt;
}

// Hashes meant to be checked together should get the same salt, which spares matchesAny repeated
// derivations.
QString PasswordHash::create(const QString &secret, const QByteArray &salt)
{
    return QStringLiteral("%1$%2$%3$%4")
        .arg(Scheme)
        .arg(Iterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(secret, salt, Iterations).toBase64()));
}

bool PasswordHash::matchesAny(const QStringList &hashes, const QString &candidate)
{
    // Hashes made together share a salt, so one derivation serves them all.
    QHash<QString, QByteArray> derived;
    bool matched = false;
    for (const QString &text : hashes) {
        const ParsedHash hash = parse(text);
        if (!hash.isValid())
            continue;
        // Both count and salt shape the derived value, so both are in the key. Three hashes with
        // one salt and count cost a single derivation.
        const QString key =
            QString::number(hash.iterations) + QLatin1Char('$') + QString::fromLatin1(hash.salt.toBase64());
        if (!derived.contains(key))
            derived.insert(key, derive(candidate, hash.salt, hash.iterations));
        // Continues after a match, so the time does not show which entry fitted. An empty list
        // gives false.
        matched |= equalInConstantTime(derived.value(key), hash.hash);
    }
    return matched;
}

} // namespace xumexam
