#include "ServerMethods.h"

#include "Catalogue.h"
#include "ChangeResolver.h"
#include "Database.h"
#include "ExamRowCache.h"
#include "WireValue.h"

#include <QHash>
#include <QSqlError>

namespace xumexam {

namespace {

// Runs one statement with one bound value, prepared once per connection.
bool run(QSqlDatabase &db, const QString &sql, const QVariant &value, PreparedQuery *query,
         ServiceError *error)
{
    QString problem;
    *query = Database::prepare(db, sql, &problem);
    if (query->isValid() && query->exec({value}, &problem))
        return true;
    *error = ServiceError::make(ServiceError::Kind::Database, problem);
    return false;
}

} // namespace

ServerMethods::ServerMethods(Database &database, ChangeResolver &resolver, ServerClock clock,
                             QString clientVersion, ExamRowCache *pictures)
    : m_database(database), m_resolver(resolver), m_clock(clock), m_clientVersion(std::move(clientVersion)),
      m_pictures(pictures)
{}

const ServerMethods::Method *ServerMethods::find(const QString &name)
{
    // Keyed by the case-folded dotted name: the client's spelling of a method's case varies.
    static const QHash<QString, Method> methods = [] {
        const struct
        {
            const char *name;
            Method method;
        } entries[] = {
            {"GetServerTime", {1, &ServerMethods::getServerTime}},
            {"GetVersion", {1, &ServerMethods::getVersion}},
            {"CheckExamComKey", {1, &ServerMethods::checkExamComKey}},
            {"GetExamimageid", {1, &ServerMethods::getExamImage}},
            {"SaveExamPicture", {1, &ServerMethods::saveExamPicture}},
        };
        QHash<QString, Method> byName;
        for (const auto &entry : entries)
            byName.insert((QStringLiteral("TServerMethods1.") + QLatin1String(entry.name)).toCaseFolded(),
                          entry.method);
        return byName;
    }();
    const auto found = methods.constFind(name.toCaseFolded());
    return found == methods.constEnd() ? nullptr : &found.value();
}

bool ServerMethods::call(const CallRequest &request, QCborValue *result, ServiceError *error)
{
    const Method *method = find(request.method);
    if (!method) {
        *error = ServiceError::make(ServiceError::Kind::UnknownMethod,
                                    QStringLiteral("unknown method \"%1\"").arg(request.method));
        return false;
    }
    if (request.args.size() != method->argumentCount) {
        *error = ServiceError::make(ServiceError::Kind::BadParameter,
                                    QStringLiteral("the method takes %1 argument(s), %2 given")
                                        .arg(method->argumentCount)
                                        .arg(request.args.size()));
        return false;
    }
    return (this->*method->handler)(request.args, result, error);
}

bool ServerMethods::getServerTime(const QCborArray &, QCborValue *result, ServiceError *)
{
    *result = toCbor(m_clock.now());
    return true;
}

bool ServerMethods::getVersion(const QCborArray &, QCborValue *result, ServiceError *)
{
    *result = QCborValue(m_clientVersion);
    return true;
}

bool ServerMethods::checkExamComKey(const QCborArray &args, QCborValue *result, ServiceError *error)
{
    bool isNumber = false;
    const qint64 key = fromCbor(args.at(0)).toString().trimmed().toLongLong(&isNumber);
    // Codes are drawn from 100000 up; an empty or zero code would match exams that never got one.
    if (!isNumber || key <= 0) {
        *result = QCborValue(0);
        return true;
    }
    QSqlDatabase db;
    if (!connection(&db, error))
        return false;
    PreparedQuery query;
    if (!run(db, QStringLiteral("SELECT COUNT(*) FROM \"xumexamid\" WHERE \"examcomkey\" = ?"), key, &query,
             error))
        return false;
    if (!query->next()) {
        *error = ServiceError::make(ServiceError::Kind::Database, query->lastError().text());
        return false;
    }
    *result = QCborValue(qMin<qint64>(query->value(0).toLongLong(), 0x7fffffff));
    return true;
}

bool ServerMethods::getExamImage(const QCborArray &args, QCborValue *result, ServiceError *error)
{
    if (!args.at(0).isInteger()) {
        *error = ServiceError::make(ServiceError::Kind::BadParameter,
                                    QStringLiteral("imageid must be an integer"));
        return false;
    }
    QSqlDatabase db;
    if (!connection(&db, error))
        return false;
    const qint64 id = args.at(0).toInteger();
    qint64 stamp = 0;
    QString problem;
    const bool kept = m_pictures && m_pictures->enabled();
    if (kept && !ExamRowCache::readStamp(db, &stamp, &problem)) {
        *error = ServiceError::make(ServiceError::Kind::Database, problem);
        return false;
    }
    QByteArray bytes;
    if (!kept || !m_pictures->findPicture(id, stamp, &bytes)) {
        PreparedQuery query;
        if (!run(db, QStringLiteral("SELECT \"image\" FROM \"examimage\" WHERE \"id\" = ?"), id, &query,
                 error))
            return false;
        bytes = query->next() ? query->value(0).toByteArray() : QByteArray();
        if (kept)
            m_pictures->keepPicture(id, stamp, bytes);
    }
    *result = bytes.isEmpty() ? QCborValue(QCborValue::Null) : QCborValue(bytes);
    return true;
}

bool ServerMethods::saveExamPicture(const QCborArray &args, QCborValue *result, ServiceError *error)
{
    QVector<Change> changes;
    QString problem;
    if (!wire::changesFromCbor(args.at(0), &changes, &problem)) {
        *error = ServiceError::make(ServiceError::Kind::BadParameter, problem);
        return false;
    }
    ApplyReply reply;
    if (!m_resolver.apply(*Catalogue::table(QStringLiteral("ExamImage")), changes, 0, &reply, error))
        return false;
    *result = QCborValue(reply.committed);
    return true;
}

bool ServerMethods::connection(QSqlDatabase *db, ServiceError *error)
{
    QString problem;
    if (m_database.connection(db, &problem))
        return true;
    *error = ServiceError::make(ServiceError::Kind::Database, problem);
    return false;
}

} // namespace xumexam
