#pragma once

#include "AccessGate.h"

#include <QByteArray>
#include <QString>

namespace xumexam {

class ChangeResolver;
class HealthCheck;
struct ServiceError;
class MailMethods;
class QueryRunner;
class ServerMethods;

struct ApiReply
{
    int status = 200;
    QByteArray body;
    QString session; // a session this call opened: its token goes back in the session header
    QByteArray contentType = "application/cbor";
};

// The HTTP headers that carry the session token both ways, and the service key.
constexpr const char *SessionHeader = "X-Xumexam-Session";
constexpr const char *ServiceKeyHeader = "X-Xumexam-Service-Key";
// Sent by a workstation whose session moved here from a server that stopped answering.
constexpr const char *MovedFromHeader = "X-Xumexam-Moved-From";

// The one request handler of the server: decodes a call, runs it, and maps every error to a
// wire error reply here and nowhere else.
class ApiService
{
public:
    ApiService(QueryRunner &queries, ChangeResolver &resolver, ServerMethods &methods, MailMethods &mail,
               AccessGate &gate, HealthCheck *health = nullptr);

    ApiReply handle(const QString &path, const QByteArray &body, const CallOrigin &caller);
    // The reply to a request the HTTP layer refused before handle() saw it, by the status it
    // raised: 413 for an oversized body, 404 for no such route or not a POST, 415 for an encoded
    // body, 429 and 503 for a connection over the per-address and the total limit, another 4xx
    // for unreadable HTTP.
    static ApiReply transportFailure(int status, const QString &method, const QString &path);

    // The most opens one /openbatch call may carry.
    static constexpr int MaxBatchedOpens = 32;

private:
    static ApiReply errorReply(const ServiceError &error);
    // The methods that mail for the session; false in *handled for every other method.
    bool mailCall(const Admission &admission, const CallRequest &request, QCborValue *result, bool *handled,
                  ServiceError *error);
    // One open, admitted (under session when the caller's was looked up already), run and
    // finished by the gate, its reply encoded into *body.
    bool open(const CallOrigin &caller, CommandRequest &request, QByteArray *body, QString *newToken,
              ServiceError *error, const Session *session = nullptr);

    QueryRunner &m_queries;
    ChangeResolver &m_resolver;
    ServerMethods &m_methods;
    MailMethods &m_mail;
    AccessGate &m_gate;
    HealthCheck *m_health;
};

} // namespace xumexam
