#pragma once

#include "Backend.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace xumexam {

// Where the server keeps its data: "sqlite:PATH" or "postgresql://USER[:PASSWORD]@HOST[:PORT]/NAME"
// (a "host" query item may name a unix-socket folder instead of the URL's host). A campus layout
// with a standby names every node, "postgresql://USER@HOST1:PORT1,HOST2:PORT2/NAME", usually with
// "?target_session_attrs=read-write" so a connection only ever lands on the primary.
struct DatabaseConfig
{
    Backend backend = Backend::Sqlite;
    QString path;
    // The first node; with several, hosts and ports list them all in order.
    QString host;
    int port = 5432;
    QStringList hosts;
    QList<int> ports;
    QString name;
    QString user;
    QString password;
    // libpq's target_session_attrs ("any", "read-write", "primary", ...); empty: not given.
    QString targetSessionAttrs;

    static bool parse(const QString &location, DatabaseConfig *config, QString *error);
    // The location without its password, for messages.
    QString describe() const;
    bool hasSeveralHosts() const { return hosts.size() > 1; }
};

} // namespace xumexam
