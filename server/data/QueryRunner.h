#pragma once

#include "ServiceError.h"
#include "StatementTranslator.h"
#include "WireMessages.h"

#include <functional>
#include <QSqlDatabase>

class QSqlQuery;

namespace xumexam {

class Database;
class ExamRowCache;

// The open and execute calls: one client statement over a provider's table, translated for
// the backend, with its parameters bound, never spliced.
class QueryRunner
{
public:
    // With a cache, the exam rows it holds are served from it.
    explicit QueryRunner(Database &database, ExamRowCache *cache = nullptr);

    // *encoded, when given, receives the reply's encoding where the cache had it (else it is
    // left empty and the caller encodes the reply).
    bool open(const CommandRequest &request, OpenReply *reply, ServiceError *error,
              QByteArray *encoded = nullptr);
    bool execute(const CommandRequest &request, ExecuteReply *reply, ServiceError *error);
    // Runs reads, the opens or the gate's checks of one call, in one read transaction where the
    // backend has them, with the exam stamp read once for all of them. reads returns false with
    // *error set; a failure of the database undoes the transaction and may run reads once more.
    bool together(const std::function<bool(ServiceError *)> &reads, ServiceError *error);

    static const TableDef *providerTable(const QString &provider, ServiceError *error);

private:
    // A client statement ready to run: the SQL for the backend and the values of its placeholders.
    struct Ready
    {
        const TableDef *table = nullptr;
        QString sql;
        QVariantList values;
    };

    // Finds the provider's table, translates the statement (a query, or any command when
    // expected is not Select) and makes its parameters fit to bind; the database is not asked.
    bool translate(const CommandRequest &request, StatementKind expected, Ready *ready,
                   ServiceError *error) const;
    static bool bind(const TranslatedStatement &statement, const QVector<Param> &params, QVariantList *values,
                     ServiceError *error);
    static void readRows(QSqlQuery &query, const TableDef &table, OpenReply *reply);
    // The exam stamp, read once within together().
    bool stampOf(QSqlDatabase &db, qint64 *stamp, QString *problem) const;

    Database &m_database;
    ExamRowCache *m_cache;
};

} // namespace xumexam
