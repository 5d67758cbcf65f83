#include "DatabaseConfig.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace xumexam {

namespace {

// libpq's own values; anything else is refused rather than handed on into the connection string.
const QStringList kSessionAttrs{QStringLiteral("any"),       QStringLiteral("read-write"),
                                QStringLiteral("read-only"), QStringLiteral("primary"),
                                QStringLiteral("standby"),   QStringLiteral("prefer-standby")};

// "HOST[:PORT]" pieces of a comma-separated host list; a host is a name or an IPv4 address.
bool parseHosts(const QString &list, QStringList *hosts, QList<int> *ports, QString *error)
{
    static const QRegularExpression piece(QStringLiteral("^([A-Za-z0-9._-]+)(?::(\\d{1,5}))?$"));
    for (const QString &part : list.split(QLatin1Char(','))) {
        const auto match = piece.match(part);
        const int port = match.captured(2).isEmpty() ? 5432 : match.captured(2).toInt();
        if (!match.hasMatch() || port < 1 || port > 65535) {
            *error = QStringLiteral("the PostgreSQL address names a host it cannot use: \"%1\"").arg(part);
            return false;
        }
        *hosts << match.captured(1);
        *ports << port;
    }
    return true;
}

} // namespace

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
        // QUrl takes one host only: a list of nodes is read here and the URL parsed with the first.
        static const QRegularExpression authority(
            QStringLiteral("^(postgres(?:ql)?://(?:[^@/?#]*@)?)([^/?#]*)(.*)$"));
        const auto parts = authority.match(location);
        QString single = location;
        if (parts.hasMatch() && parts.captured(2).contains(QLatin1Char(','))) {
            if (!parseHosts(parts.captured(2), &c.hosts, &c.ports, error))
                return false;
            single = parts.captured(1) + c.hosts.first() + parts.captured(3);
        }
        const QUrl url(single, QUrl::StrictMode);
        if (!url.isValid()) {
            *error = QStringLiteral("the PostgreSQL address is not a valid URL: ") + url.errorString();
            return false;
        }
        c.backend = Backend::Postgres;
        c.host = url.host();
        c.port = c.ports.isEmpty() ? url.port(5432) : c.ports.first();
        c.name = url.path().mid(1);
        c.user = url.userName();
        c.password = url.password();
        const QUrlQuery query(url);
        if (query.hasQueryItem(QStringLiteral("host"))) {
            if (!c.hosts.isEmpty()) {
                *error = QStringLiteral("the PostgreSQL address names several hosts and a socket folder");
                return false;
            }
            c.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
        }
        if (query.hasQueryItem(QStringLiteral("target_session_attrs"))) {
            c.targetSessionAttrs = query.queryItemValue(QStringLiteral("target_session_attrs"));
            if (!kSessionAttrs.contains(c.targetSessionAttrs)) {
                *error = QStringLiteral("unknown target_session_attrs \"%1\" (use one of %2)")
                             .arg(c.targetSessionAttrs, kSessionAttrs.join(QStringLiteral(", ")));
                return false;
            }
        }
        if (c.hosts.isEmpty()) {
            c.hosts << c.host;
            c.ports << c.port;
        }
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
    QStringList nodes;
    for (int i = 0; i < hosts.size(); ++i)
        nodes << QStringLiteral("%1:%2").arg(hosts.at(i)).arg(ports.value(i, 5432));
    if (nodes.isEmpty())
        nodes << QStringLiteral("%1:%2").arg(host).arg(port);
    QString text = QStringLiteral("postgresql://%1@%2/%3").arg(user, nodes.join(QLatin1Char(',')), name);
    if (!targetSessionAttrs.isEmpty())
        text += QStringLiteral("?target_session_attrs=") + targetSessionAttrs;
    return text;
}

} // namespace xumexam
