#pragma once

#include "ServiceError.h"
#include "StatementTranslator.h"
#include "WireMessages.h"

class QSqlDatabase;
class QSqlQuery;

namespace xumexam {

class Database;

// The open and execute calls: one client statement over a provider's table, translated for
// the backend, with its parameters bound, never spliced.
class QueryRunner
{
public:
    explicit QueryRunner(Database &database);

    bool open(const CommandRequest &request, OpenReply *reply, ServiceError *error);
    bool execute(const CommandRequest &request, ExecuteReply *reply, ServiceError *error);

    static const TableDef *providerTable(const QString &provider, ServiceError *error);

private:
    // Finds the provider's table, translates the statement (a query, or any command when
    // expected is not Select), prepares it on this thread's connection and binds its parameters.
    bool prepare(const CommandRequest &request, StatementKind expected, QSqlDatabase *db, QSqlQuery *query,
                 const TableDef **table, ServiceError *error);
    static bool bind(QSqlQuery &query, const TranslatedStatement &statement, const QVector<Param> &params,
                     ServiceError *error);
    static void readRows(QSqlQuery &query, const TableDef &table, OpenReply *reply);

    Database &m_database;
};

} // namespace xumexam
