#include "DatabaseConfig.h"

#include <QUrl>
#include <QUrlQuery>

namespace xumexam {

bool DatabaseConfig::parse(const QString &location, DatabaseConfig *config, QString *error)
{
    DatabaseConfig c;
    if (location.startsWith(QLatin1String("sqlite:"))) {
        c.backend = Backend::Sqlite;
        c.path = location.mid(7);
        if (c.path.isEmpty()) {
            *error = QStringLiteral("the SQLite database needs a file name (sqlite:PATH)");
            return false;
        }
        *config = c;
        return true;
    }
    if (location.startsWith(QLatin1String("postgresql://")) ||
        location.startsWith(QLatin1String("postgres://"))) {
        const QUrl url(location, QUrl::StrictMode);
        if (!url.isValid()) {
            *error = QStringLiteral("the PostgreSQL address is not a valid URL: ") + url.errorString();
            return false;
        }
        c.backend = Backend::Postgres;
        c.host = url.host();
        c.port = url.port(5432);
        c.name = url.path().mid(1);
        c.user = url.userName();
        c.password = url.password();
        const QUrlQuery query(url);
        if (query.hasQueryItem(QStringLiteral("host")))
            c.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
        if (c.name.isEmpty()) {
            *error = QStringLiteral("the PostgreSQL address names no database");
            return false;
        }
        *config = c;
        return true;
    }
    *error = QStringLiteral("unknown database \"%1\": use sqlite:PATH or postgresql://USER@HOST:PORT/NAME")
                 .arg(location);
    return false;
}

QString DatabaseConfig::describe() const
{
    if (backend == Backend::Sqlite)
        return QStringLiteral("sqlite:") + path;
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(name);
}

} // namespace xumexam
