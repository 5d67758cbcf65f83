/*
 * Answers the client's named calls. The dispatcher looks the name up in a fixed table, checks the
 * argument count and runs the handler through a member pointer, so handlers may read their
 * argument without checking that it exists. Reads go through the database's read transaction and
 * pictures may come from a cache tied to the exam stamp, while picture changes are handed to the
 * resolver. A handler returns false with the error filled in, or true with the result set.
 */
#include "ServerMethods.h"

#include "Catalogue.h"
#include "ChangePacket.h"
#include "ChangeResolver.h"
#include "Database.h"
#include "ExamRowCache.h"
#include "WireValue.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace xumexam {

ServerMethods::ServerMethods(Database &database, ChangeResolver &resolver, ServerClock clock,
                             QString clientVersion, ExamRowCache *pictures)
    : m_database(database), m_resolver(resolver), m_clock(clock), m_clientVersion(std::move(clientVersion)),
      m_pictures(pictures)
{}

// The returned pointer leads into a static table that is built on the first call and not changed
// afterwards, so it stays valid. An unknown name gives null.
const ServerMethods::Method *ServerMethods::find(const QString &name)
{
    // Keyed by the case-folded dotted name: the client's spelling of a method's case varies.
    static const QHash<QString, Method> methods = [] {
        // A new method needs an entry here with its exact argument count; the prefix is added
        // below, so names stand here without it.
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
    // The argument is read through its text, so " 123456 " gives 123456, while "12a" clears
    // isNumber and is answered with 0 instead of an error.
    const qint64 key = fromCbor(args.at(0)).toString().trimmed().toLongLong(&isNumber);
    // Codes are drawn from 100000 up; an empty or zero code would match exams that never got one.
    if (!isNumber || key <= 0) {
        *result = QCborValue(0);
        return true;
    }
    qint64 count = 0;
    if (!readFirstRow(
            QStringLiteral("SELECT COUNT(*) FROM \"xumexamid\" WHERE \"examcomkey\" = ?"), key,
            [&](const QSqlQuery &row, bool found, QString *problem) {
                // COUNT(*) gives one row even when nothing matches, so a missing row is a failed
                // read and must not pass for a count of 0.
                if (!found) {
                    *problem = QStringLiteral("the count of exams with that code did not come");
                    return false;
                }
                count = row.value(0).toLongLong();
                return true;
            },
            error))
        return false;
    *result = QCborValue(qMin<qint64>(count, 0x7fffffff));
    return true;
}

bool ServerMethods::getExamImage(const QCborArray &args, QCborValue *result, ServiceError *error)
{
    if (!args.at(0).isInteger()) {
        *error = ServiceError::make(ServiceError::Kind::BadParameter,
                                    QStringLiteral("imageid must be an integer"));
        return false;
    }
    const qint64 id = args.at(0).toInteger();
    // Without a cache, or with one switched off, no stamp is read and the picture comes straight
    // from the table.
    const bool kept = m_pictures && m_pictures->enabled();
    QByteArray bytes;
    bool found = false;
    QString problem;
    // The stamp before the picture, as for the kept rows.
    const bool ok = m_database.read(
        [&](QSqlDatabase &db, QString *failure) {
            qint64 stamp = 0;
            // One return serves two cases. If the stamp cannot be read, found is still false and
            // the read fails with its message; if the cache has the picture for this stamp, found
            // becomes true and the read succeeds without touching the picture table.
            if (kept && (!ExamRowCache::readStamp(db, &stamp, failure) ||
                         (found = m_pictures->findPicture(id, stamp, &bytes))))
                return found;
            PreparedQuery query = Database::prepare(
                db, QStringLiteral("SELECT \"image\" FROM \"examimage\" WHERE \"id\" = ?"), failure);
            if (!query.isValid() || !query.exec({id}, failure))
                return false;
            // A missing row and an empty image both become empty bytes. They are handed to the
            // cache like a picture and answered as null below.
            bytes = query->next() ? query->value(0).toByteArray() : QByteArray();
            if (kept)
                m_pictures->keepPicture(id, stamp, bytes);
            return true;
        },
        &problem);
    if (!ok) {
        *error = ServiceError::make(ServiceError::Kind::Database, problem);
        return false;
    }
    *result = bytes.isEmpty() ? QCborValue(QCborValue::Null) : QCborValue(bytes);
    return true;
}

bool ServerMethods::saveExamPicture(const QCborArray &args, QCborValue *result, ServiceError *error)
{
    QVector<Change> changes;
    QString problem;
    // The pointer is used unchecked, so the catalogue must keep a table called ExamImage.
    const TableDef &pictures = *Catalogue::table(QStringLiteral("ExamImage"));
    // The changes are decoded first and then matched to the table's fields; the resolver sees them
    // only if both steps succeed, and either failure is the caller's bad parameter.
    if (!wire::changesFromCbor(args.at(0), &changes, &problem) ||
        !ChangePacket::matchFields(pictures, &changes, &problem)) {
        *error = ServiceError::make(ServiceError::Kind::BadParameter, problem);
        return false;
    }
    ApplyReply reply;
    // A true return only says that the resolver answered. Whether the changes were committed is in
    // the result, so the caller has to look there.
    if (!m_resolver.apply(pictures, changes, 0, &reply, error))
        return false;
    *result = QCborValue(reply.committed);
    return true;
}

// Since the database may run the read again after a lost connection, take can be called more than
// once and must assign its output, not add to it.
bool ServerMethods::readFirstRow(const QString &sql, const QVariant &value,
                                 const std::function<bool(const QSqlQuery &, bool, QString *)> &take,
                                 ServiceError *error)
{
    QString problem;
    const bool ok = m_database.read(
        [&](QSqlDatabase &db, QString *failure) {
            PreparedQuery query = Database::prepare(db, sql, failure);
            if (!query.isValid() || !query.exec({value}, failure))
                return false;
            const bool found = query->next();
            return take(*query, found, failure);
        },
        &problem);
    if (!ok)
        *error = ServiceError::make(ServiceError::Kind::Database, problem);
    return ok;
}

} // namespace xumexam
