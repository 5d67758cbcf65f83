#pragma once

#include <QByteArray>

namespace xumexam {

class Database;
struct ApiReply;

// GET /health, for load balancers and monitoring: answered without a session, and it reads no
// exam data; only whether this server's database still answers a trivial query.
class HealthCheck
{
public:
    static constexpr const char *Path = "/health";

    explicit HealthCheck(Database &database);
    // 200 "ok" while the database answers, 503 with the reason otherwise; plain text.
    ApiReply answer();

private:
    Database &m_database;
};

} // namespace xumexam
