#include "ServerMethods.h"

#include "Catalogue.h"
#include "ChangeResolver.h"
#include "Database.h"
#include "WireValue.h"

#include <QSqlError>
#include <QSqlQuery>

namespace xumexam {

namespace {

const QString kClassPrefix = QStringLiteral("TServerMethods1.");

bool argumentCount(const QCborArray &args, int count, ServiceError *error)
{
    if (args.size() == count)
        return true;
    *error = ServiceError::make(
        ServiceError::Kind::BadParameter,
        QStringLiteral("the method takes %1 argument(s), %2 given").arg(count).arg(args.size()));
    return false;
}

} // namespace

ServerMethods::ServerMethods(Database &database, ChangeResolver &resolver, ServerClock clock,
                             QString clientVersion)
    : m_database(database), m_resolver(resolver), m_clock(clock), m_clientVersion(std::move(clientVersion))
{}

bool ServerMethods::call(const CallRequest &request, QCborValue *result, ServiceError *error)
{
    const QString &method = request.method;
    auto is = [&method](const char *name) {
        return method.compare(kClassPrefix + QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("GetServerTime")) {
        if (!argumentCount(request.args, 1, error))
            return false;
        *result = toCbor(m_clock.now());
        return true;
    }
    if (is("GetVersion")) {
        if (!argumentCount(request.args, 1, error))
            return false;
        *result = QCborValue(m_clientVersion);
        return true;
    }
    if (is("CheckExamComKey"))
        return checkExamComKey(request.args, result, error);
    if (is("GetExamimageid"))
        return getExamImage(request.args, result, error);
    if (is("SaveExamPicture"))
        return saveExamPicture(request.args, result, error);
    *error = ServiceError::make(ServiceError::Kind::UnknownMethod,
                                QStringLiteral("unknown method \"%1\"").arg(method));
    return false;
}

bool ServerMethods::checkExamComKey(const QCborArray &args, QCborValue *result, ServiceError *error)
{
    if (!argumentCount(args, 1, error))
        return false;
    bool isNumber = false;
    const qint64 key = fromCbor(args.at(0)).toString().trimmed().toLongLong(&isNumber);
    // Codes are drawn from 100000 up; an empty or zero code would match exams that never got one.
    if (!isNumber || key <= 0) {
        *result = QCborValue(0);
        return true;
    }
    QSqlDatabase db;
    QString problem;
    if (!m_database.connection(&db, &problem)) {
        *error = ServiceError::make(ServiceError::Kind::Database, problem);
        return false;
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM \"xumexamid\" WHERE \"examcomkey\" = ?"));
    query.addBindValue(key);
    if (!query.exec() || !query.next()) {
        *error = ServiceError::make(ServiceError::Kind::Database, query.lastError().text());
        return false;
    }
    *result = QCborValue(qMin<qint64>(query.value(0).toLongLong(), 0x7fffffff));
    return true;
}

bool ServerMethods::getExamImage(const QCborArray &args, QCborValue *result, ServiceError *error)
{
    if (!argumentCount(args, 1, error))
        return false;
    if (!args.at(0).isInteger()) {
        *error = ServiceError::make(ServiceError::Kind::BadParameter,
                                    QStringLiteral("imageid must be an integer"));
        return false;
    }
    QSqlDatabase db;
    QString problem;
    if (!m_database.connection(&db, &problem)) {
        *error = ServiceError::make(ServiceError::Kind::Database, problem);
        return false;
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT \"image\" FROM \"examimage\" WHERE \"id\" = ?"));
    query.addBindValue(args.at(0).toInteger());
    if (!query.exec()) {
        *error = ServiceError::make(ServiceError::Kind::Database, query.lastError().text());
        return false;
    }
    const QByteArray bytes = query.next() ? query.value(0).toByteArray() : QByteArray();
    *result = bytes.isEmpty() ? QCborValue(QCborValue::Null) : QCborValue(bytes);
    return true;
}

bool ServerMethods::saveExamPicture(const QCborArray &args, QCborValue *result, ServiceError *error)
{
    if (!argumentCount(args, 1, error))
        return false;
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

} // namespace xumexam
