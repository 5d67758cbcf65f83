/*
 * Answers a health probe by running a trivial query on a read connection and turning the outcome
 * into a plain text reply.
 */
#include "HealthCheck.h"

#include "ApiService.h"
#include "Database.h"

#include <QSqlQuery>

namespace xumexam {

HealthCheck::HealthCheck(Database &database) : m_database(database) {}

ApiReply HealthCheck::answer()
{
    QSqlDatabase db;
    QString problem;
    bool answers = m_database.readConnection(&db, &problem);
    if (answers) {
        QSqlQuery query(db);
        // A query that runs but yields no row counts as a failure too.
        answers = query.exec(QStringLiteral("SELECT 1")) && query.next();
        if (!answers)
            problem = QStringLiteral("the database does not answer");
    }
    ApiReply reply;
    reply.contentType = "text/plain; charset=utf-8";
    reply.status = answers ? 200 : 503;
    reply.body = answers ? QByteArray("ok\n") : problem.toUtf8() + '\n';
    return reply;
}

} // namespace xumexam
