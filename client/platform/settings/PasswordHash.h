#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace xumexam {

// Salted hashes of the passwords the program only compares (the proctor password, the staff
// codes): "pbkdf2-sha256$ITERATIONS$SALT$HASH", salt and hash in base64.
class PasswordHash
{
public:
    static constexpr int Iterations = 100000;
    // What stands in the settings while no password is set; it matches nothing.
    static const QString Unset;

    static QByteArray newSalt();
    static QString create(const QString &secret, const QByteArray &salt);
    static QString create(const QString &secret) { return create(secret, newSalt()); }

    // Unset or malformed hashes match nothing.
    static bool matches(const QString &hash, const QString &candidate)
    {
        return matchesAny({hash}, candidate);
    }
    // Every hash is compared in full, so the time taken does not tell which one matched.
    static bool matchesAny(const QStringList &hashes, const QString &candidate);
};

} // namespace xumexam
