#include "PasswordHash.h"

#include <QCryptographicHash>
#include <sodium.h>

namespace xumexam::PasswordHash {

namespace {

// argon2id at the commonly recommended floor of 19 MiB and two passes: a login costs some tens
// of milliseconds, so a room logging in at once is served, while guessing stays slow. Stored
// hashes carry their parameters, so raising these later keeps the old ones valid.
constexpr unsigned long long kOps = 2;
constexpr size_t kMemory = 19u * 1024 * 1024;
const QLatin1Char kMark('~');
constexpr int kDigestChars = 16;

bool ready()
{
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

} // namespace

QString make(const QString &password)
{
    if (!ready())
        return {};
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), size_t(bytes.size()), kOps, kMemory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool matches(const QString &hash, const QString &password)
{
    if (hash.isEmpty() || !ready())
        return false;
    const QByteArray stored = hash.toLatin1();
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(), size_t(bytes.size())) == 0;
}

QString placeholder(const QString &hash)
{
    if (hash.isEmpty())
        return {};
    return kMark + QString::fromLatin1(QCryptographicHash::hash(hash.toLatin1(), QCryptographicHash::Sha256)
                                           .toHex()
                                           .left(kDigestChars));
}

bool isPlaceholder(const QString &text)
{
    static const QString hexDigits = QStringLiteral("0123456789abcdef");
    if (text.size() != kDigestChars + 1 || text.front() != kMark)
        return false;
    for (int i = 1; i < text.size(); ++i) {
        if (!hexDigits.contains(text.at(i)))
            return false;
    }
    return true;
}

} // namespace xumexam::PasswordHash
