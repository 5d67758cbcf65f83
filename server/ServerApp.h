#pragma once

#include <QStringList>

namespace xumexam {

// Start-up of the server: settings, database and schema, services, then serving until SIGTERM
// or SIGINT, after which requests in flight finish and the database is closed.
class ServerApp
{
public:
    static int run(const QStringList &arguments);
};

} // namespace xumexam
