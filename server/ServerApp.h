#pragma once

#include <QStringList>

namespace xumexam {

// Start-up of the server: settings and database, then the command: serving (the default) until
// SIGTERM or SIGINT, after which requests in flight finish and the database is closed, or one
// of the installation commands init, import, demo and backup.
class ServerApp
{
public:
    static int run(const QStringList &arguments);
};

} // namespace xumexam
