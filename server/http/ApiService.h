#pragma once

#include <QByteArray>
#include <QString>

namespace xumexam {

class ChangeResolver;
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
    static ApiReply errorReply(int status, const QString &code, const QString &message);

private:
    QueryRunner &m_queries;
    ChangeResolver &m_resolver;
    ServerMethods &m_methods;
};

} // namespace xumexam
