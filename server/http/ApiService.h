#pragma once

#include <QByteArray>
#include <QString>

namespace xumexam {

class ChangeResolver;
struct ServiceError;
class QueryRunner;
class ServerMethods;

struct ApiReply
{
    int status = 200;
    QByteArray body;
};

// The one request handler of the server: decodes a call, runs it, and maps every error to a
// wire error reply here and nowhere else.
class ApiService
{
public:
    ApiService(QueryRunner &queries, ChangeResolver &resolver, ServerMethods &methods);

    ApiReply handle(const QString &path, const QByteArray &body);
    // The reply to a request the HTTP layer refused before handle() saw it, by the status it
    // raised: 413 for an oversized body, 404 for no such route or not a POST, 415 for an encoded
    // body, 429 and 503 for a connection over the per-address and the total limit, another 4xx
    // for unreadable HTTP.
    static ApiReply transportFailure(int status, const QString &method, const QString &path);

private:
    static ApiReply errorReply(const ServiceError &error);

    QueryRunner &m_queries;
    ChangeResolver &m_resolver;
    ServerMethods &m_methods;
};

} // namespace xumexam
