#include "DriverFailure.h"

#include "DatabaseConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

namespace xumexam::DriverFailure {

namespace {

// Parts of libpq's messages for the failures an installation meets most.
const struct
{
    const char *pattern;
    const char *reason;
} kPostgresCauses[] = {
    {"Connection refused", "the connection was refused (is PostgreSQL running and listening on that port?)"},
    {"on socket .* No such file or directory", "no PostgreSQL server listens in that socket folder"},
    {"could not translate host name", "the host name is unknown"},
    {"No route to host|Network is unreachable", "the host cannot be reached"},
    {"timeout expired|Connection timed out", "the server did not answer in time"},
    {"password authentication failed", "the server refused the password"},
    {"no password supplied", "the server asks for a password and none was given"},
    {"role \".*\" does not exist", "the user does not exist"},
    {"database \".*\" does not exist", "the database does not exist"},
    {"no pg_hba.conf entry", "the server does not let this user connect from this host"},
    {"permission denied for database", "the user may not connect to this database"},
    {"too many clients|remaining connection slots are reserved",
     "the server has no connection left (max_connections)"},
};

// SQLite's primary result codes, as the driver reports them.
enum SqliteResult
{
    Permission = 3,
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    InputOutput = 10,
    Corrupt = 11,
    Full = 13,
    CannotOpen = 14,
    NotADatabase = 26
};

const struct
{
    int code;
    const char *reason;
} kSqliteCauses[] = {
    {Permission, "permission denied"},
    {Busy, "another program holds the database locked"},
    {Locked, "another program holds the database locked"},
    {ReadOnly, "the file or its folder is read-only"},
    {InputOutput, "the disk reported an input/output error"},
    {Corrupt, "the database file is damaged"},
    {Full, "the disk is full"},
    {CannotOpen, "the file cannot be created or opened there"},
    {NotADatabase, "the file is not an SQLite database"},
};

QString postgresReason(const QSqlError &error)
{
    const QString text = error.databaseText();
    for (const auto &cause : kPostgresCauses) {
        if (text.contains(QRegularExpression(QString::fromLatin1(cause.pattern))))
            return QString::fromLatin1(cause.reason);
    }
    return QStringLiteral("the server did not accept the connection");
}

QString sqliteReason(const QString &path, const QSqlError &error, const QString &otherwise)
{
    const QFileInfo file(path);
    if (!file.absoluteDir().exists())
        return QStringLiteral("the folder %1 does not exist").arg(file.absolutePath());
    // Extended result codes carry the primary one in their low byte.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    for (const auto &cause : kSqliteCauses) {
        if (cause.code == code)
            return QString::fromLatin1(cause.reason);
    }
    return otherwise;
}

} // namespace

QString openReason(const DatabaseConfig &config, const QSqlError &error)
{
    if (config.backend == Backend::Postgres)
        return postgresReason(error);
    return sqliteReason(config.path, error, QStringLiteral("SQLite cannot use the file"));
}

QString fileWriteReason(const QString &path, const QSqlError &error)
{
    return sqliteReason(path, error, QStringLiteral("SQLite could not write the file"));
}

bool sqliteRefusedValues(const QSqlError &error)
{
    const int constraint = 19; // SQLITE_CONSTRAINT
    const int mismatch = 20;   // SQLITE_MISMATCH
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == constraint || code == mismatch;
}

} // namespace xumexam::DriverFailure
