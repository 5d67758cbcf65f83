#include "ApiService.h"

#include "ChangeResolver.h"
#include "QueryRunner.h"
#include "ServerMethods.h"

namespace xumexam {

ApiService::ApiService(QueryRunner &queries, ChangeResolver &resolver, ServerMethods &methods)
    : m_queries(queries), m_resolver(resolver), m_methods(methods)
{}

ApiReply ApiService::errorReply(int status, const QString &code, const QString &message)
{
    return ApiReply{status, wire::encode(WireError{code, message})};
}

ApiReply ApiService::handle(const QString &path, const QByteArray &body)
{
    ServiceError error;
    QString problem;
    bool ok = false;
    QByteArray replyBody;
    if (path == QLatin1String("/open") || path == QLatin1String("/execute")) {
        CommandRequest request;
        if (!wire::decode(body, &request, &problem)) {
            error = ServiceError::make(ServiceError::Kind::Malformed, problem);
        } else if (path == QLatin1String("/open")) {
            OpenReply reply;
            if ((ok = m_queries.open(request, &reply, &error)))
                replyBody = wire::encode(reply);
        } else {
            ExecuteReply reply;
            if ((ok = m_queries.execute(request, &reply, &error)))
                replyBody = wire::encode(reply);
        }
    } else if (path == QLatin1String("/apply")) {
        ApplyRequest request;
        ApplyReply reply;
        if (!wire::decode(body, &request, &problem))
            error = ServiceError::make(ServiceError::Kind::Malformed, problem);
        else if ((ok = m_resolver.apply(request, &reply, &error)))
            replyBody = wire::encode(reply);
    } else if (path == QLatin1String("/call")) {
        CallRequest request;
        QCborValue result;
        if (!wire::decode(body, &request, &problem))
            error = ServiceError::make(ServiceError::Kind::Malformed, problem);
        else if ((ok = m_methods.call(request, &result, &error)))
            replyBody = wire::encodeCallResult(result);
    } else {
        error = ServiceError::make(ServiceError::Kind::NotFound, QStringLiteral("no call at %1").arg(path));
    }
    if (ok)
        return ApiReply{200, replyBody};
    return errorReply(error.httpStatus(), error.code(), error.message);
}

} // namespace xumexam
