/*
 * Turns a request path and an encoded body into one reply. handle() picks the route by the path,
 * decodes the body, has the access gate admit the request and passes it on to the query runner,
 * the change resolver, the mail methods or the server methods. A step that fails returns false
 * with the error filled in, so the first failure ends the chain and becomes the error reply.
 * Single and batched opens share open(), which lets the gate work on the reply before it is
 * encoded. The token of a session opened on the way travels beside the body and goes out only with
 * a successful reply.
 */
#include "ApiService.h"

#include "Catalogue.h"
#include "ChangePacket.h"
#include "ChangeResolver.h"
#include "CommittedEvents.h"
#include "EventLog.h"
#include "HealthCheck.h"
#include "MailMethods.h"
#include "QueryRunner.h"
#include "ServerMethods.h"

namespace xumexam {

namespace {

// The packet's fields as the catalogue spells them, before the gate or the resolver reads any;
// a provider that is no table's is left to them to refuse.
bool fieldsMatched(ApplyRequest *request, ServiceError *error)
{
    const TableDef *table = Catalogue::tableForProvider(request->provider);
    QString problem;
    if (!table || ChangePacket::matchFields(*table, &request->changes, &problem))
        return true;
    *error = ServiceError::make(ServiceError::Kind::BadParameter, problem);
    return false;
}

// A login or identity check writes the session it opens; it runs outside a call's read
// transaction, so that write takes no connection beside the worker's own.
bool opensSession(const CommandRequest &request)
{
    using StatementRegistry::Effect;
    const StatementRegistry::Statement *statement =
        StatementRegistry::find(StatementRegistry::Kind::Open, request.provider, request.command);
    // A statement the registry does not know counts as opening no session, so it takes the
    // ordinary path and meets the gate there.
    return statement &&
           (statement->effect == Effect::OpensSession || statement->effect == Effect::OpensResetSession);
}

} // namespace

ApiService::ApiService(QueryRunner &queries, ChangeResolver &resolver, ServerMethods &methods,
                       MailMethods &mail, AccessGate &gate, HealthCheck *health)
    : m_queries(queries), m_resolver(resolver), m_methods(methods), m_mail(mail), m_gate(gate),
      m_health(health)
{}

bool ApiService::mailCall(const Admission &admission, const CallRequest &request, QCborValue *result,
                          bool *handled, ServiceError *error)
{
    using StatementRegistry::Effect;
    // An admission may carry no statement; it then has no mail effect and the call is passed on.
    const Effect effect = admission.statement ? admission.statement->effect : Effect::None;
    *handled = effect == Effect::MailsNewPassword || effect == Effect::MailsPracticePaper;
    // True with *handled false means "not a mail method, no error", and the caller goes on to the
    // server methods. False comes only from a mail method that failed.
    if (!*handled)
        return true;
    return effect == Effect::MailsNewPassword
               ? m_mail.mailNewPassword(admission.session, request.args, result, error)
               : m_mail.mailPracticePaper(admission.session, request.args, result, error);
}

ApiReply ApiService::errorReply(const ServiceError &error)
{
    // The HTTP status and the wire code both come from the error, so a caller chooses the kind and
    // the message and never a status of its own.
    return ApiReply{error.httpStatus(), wire::encode(WireError{error.code(), error.message})};
}

ApiReply ApiService::transportFailure(int status, const QString &method, const QString &path)
{
    using Kind = ServiceError::Kind;
    // The status passed in only selects the error; the one sent is what that error's kind maps to.
    // The method and path are used for 404 alone.
    switch (status) {
    case 413:
        return errorReply(ServiceError::make(
            Kind::TooLarge, QStringLiteral("the request is larger than the server accepts")));
    case 404:
        return errorReply(
            ServiceError::make(Kind::NotFound, QStringLiteral("no call at %1 %2").arg(method, path)));
    case 415:
        return errorReply(ServiceError::make(
            Kind::Encoded, QStringLiteral("the server takes request bodies only as they are, not compressed "
                                          "or otherwise encoded")));
    case 429:
        return errorReply(ServiceError::make(
            Kind::TooManyConnections,
            QStringLiteral("this address holds as many connections to the server as it may")));
    case 503:
        return errorReply(ServiceError::make(
            Kind::Busy, QStringLiteral("the server takes no more connections now; try again shortly")));
    }
    // The remaining statuses split at 500: 400 is reported as Malformed, 502 as Internal.
    if (status < 500)
        return errorReply(
            ServiceError::make(Kind::Malformed, QStringLiteral("the HTTP request cannot be read")));
    return errorReply(
        ServiceError::make(Kind::Internal, QStringLiteral("the server failed while handling the request")));
}

bool ApiService::open(const CallOrigin &caller, CommandRequest &request, QByteArray *body, QString *newToken,
                      ServiceError *error, const Session *session)
{
    Admission admission;
    OpenReply reply;
    QByteArray kept;
    // The gate comes first and receives the request by pointer, so the query runs on the request
    // as the gate left it, and a refused one never reaches the query runner.
    if (!m_gate.admitCommand(caller, StatementRegistry::Kind::Open, &request, &admission, error, session) ||
        !m_queries.open(request, &reply, error, &kept))
        return false;
    // This copy shares its data with reply. If finishOpen() changes the rows, fields or row ids,
    // that container detaches from the copy, and the sharing test below then rejects the kept
    // encoding, which would still hold the unchanged data.
    const OpenReply served = reply;
    QString opened;
    if (!m_gate.finishOpen(caller, admission, request, &reply, &opened, error))
        return false;
    // Written only when this open made a session: in a batch, a later open that makes none must
    // not wipe the token of an earlier one.
    if (!opened.isEmpty())
        *newToken = opened;
    // A kept encoding stands for the reply only while the gate left its rows as they came.
    const bool asKept = !kept.isEmpty() && reply.rows.isSharedWith(served.rows) &&
                        reply.fields.isSharedWith(served.fields) && reply.rowIds.isSharedWith(served.rowIds);
    *body = asKept ? kept : wire::encode(reply);
    return true;
}

ApiReply ApiService::handle(const QString &path, const QByteArray &body, const CallOrigin &caller)
{
    using Kind = StatementRegistry::Kind;
    ServiceError error;
    QString problem;
    // Becomes true only when the last step of a route succeeds. A failed decode or a refusal
    // leaves it false and falls through to the error reply at the end.
    bool ok = false;
    QByteArray replyBody;
    QString newToken;
    Admission admission;
    // Comes before any decoding or gate check, so a probe needs neither body nor session. Without
    // a health check the path ends as NotFound like any unknown one.
    if (m_health && path == QLatin1String(HealthCheck::Path))
        return m_health->answer();
    if (path == QLatin1String("/open")) {
        CommandRequest request;
        if (!wire::decode(body, &request, &problem)) {
            error = ServiceError::make(ServiceError::Kind::Malformed, problem);
        } else if (opensSession(request)) {
            ok = open(caller, request, &replyBody, &newToken, &error);
        } else {
            // The session, the gate's checks and the rows in one read transaction.
            ok = m_queries.together(
                [&](ServiceError *failure) { return open(caller, request, &replyBody, &newToken, failure); },
                &error);
        }
    } else if (path == QLatin1String("/openbatch")) {
        OpenBatchRequest request;
        if (!wire::decode(body, &request, &problem)) {
            error = ServiceError::make(ServiceError::Kind::Malformed, problem);
        } else if (request.opens.size() > MaxBatchedOpens) {
            // 32 opens pass and 33 are refused, before the session is looked up or a transaction
            // begins.
            error = ServiceError::make(ServiceError::Kind::Malformed,
                                       QStringLiteral("a batch holds at most %1 opens").arg(MaxBatchedOpens));
        } else {
            // Each open passes the gate as a single one would, under the session looked up once,
            // all in one read transaction; the first refusal or failure is the reply.
            Session session;
            QVector<QByteArray> replies;
            ok = m_gate.sessionOf(caller, &session, &error) &&
                 m_queries.together(
                     [&](ServiceError *failure) {
                         // together() may run this function a second time. Without the clear, a
                         // run of three opens that failed at the third would leave two replies in
                         // front of the three from the repeat.
                         replies.clear();
                         for (CommandRequest &open : request.opens) {
                             QByteArray reply;
                             // The loop variable hides the method of the same name, hence the
                             // explicit this.
                             if (!this->open(caller, open, &reply, &newToken, failure, &session))
                                 return false;
                             replies << reply;
                         }
                         return true;
                     },
                     &error);
            if (ok)
                replyBody = wire::encodeOpenBatchReply(replies);
        }
    } else if (path == QLatin1String("/execute")) {
        CommandRequest request;
        ExecuteReply reply;
        // The request is admitted before it runs, and the reply is encoded only after execute()
        // has succeeded.
        if (!wire::decode(body, &request, &problem))
            error = ServiceError::make(ServiceError::Kind::Malformed, problem);
        else if (m_gate.admitCommand(caller, Kind::Execute, &request, &admission, &error) &&
                 (ok = m_queries.execute(request, &reply, &error)))
            replyBody = wire::encode(reply);
    } else if (path == QLatin1String("/apply")) {
        ApplyRequest request;
        ApplyReply reply;
        // The order matters: field names are matched before the gate reads them, and the gate
        // fills the scope and alongside values that apply() takes from the admission.
        if (!wire::decode(body, &request, &problem))
            error = ServiceError::make(ServiceError::Kind::Malformed, problem);
        // The gate's reads (the session, the exams, the paper's standing, the stored items) in one
        // read transaction; the packet then in its write transaction.
        else if (fieldsMatched(&request, &error) &&
                 m_queries.together(
                     [&](ServiceError *failure) {
                         return m_gate.admitApply(caller, request, &admission, failure);
                     },
                     &error) &&
                 (ok = m_resolver.apply(request, &reply, &error, admission.scope, admission.alongside))) {
            // Reached only once apply() has returned true, so a refused or failed packet logs no
            // changes here.
            logCommittedChanges(caller, admission, request, reply);
            replyBody = wire::encode(reply);
        }
    } else if (path == QLatin1String("/call")) {
        CallRequest request;
        QCborValue result;
        bool handled = false;
        // The gate's session methods are tried first, then the mail methods, then the server
        // methods. mailCall() overwrites handled, so it must be skipped once sessionCall() has set
        // it; otherwise a finished session call would be run again as a server method.
        if (!wire::decode(body, &request, &problem))
            error = ServiceError::make(ServiceError::Kind::Malformed, problem);
        else if (m_gate.admitCall(caller, request, &admission, &error) &&
                 m_gate.sessionCall(caller, admission, request, &result, &newToken, &handled, &error) &&
                 (handled || mailCall(admission, request, &result, &handled, &error)) &&
                 (ok = handled || m_methods.call(request, &result, &error)))
            replyBody = wire::encodeCallResult(result);
    } else {
        error = ServiceError::make(ServiceError::Kind::NotFound, QStringLiteral("no call at %1").arg(path));
    }
    if (ok)
        return ApiReply{200, replyBody, newToken};
    // Other kinds of error keep their own message for the client.
    if (error.kind == ServiceError::Kind::Database) {
        // What the driver said stays in the server's log.
        EventLog::write(QStringLiteral("database-failure"),
                        {{QStringLiteral("path"), path},
                         {QStringLiteral("address"), caller.address},
                         {QStringLiteral("reason"), error.message}},
                        true);
        // Must follow the log entry, since it overwrites the reason. The kind stays Database, so
        // only the wording changes for the client.
        error.message = QStringLiteral("the database could not carry out the request");
    }
    return errorReply(error);
}

} // namespace xumexam
