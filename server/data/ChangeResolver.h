#pragma once

#include "ServiceError.h"
#include "WireMessages.h"

#include <functional>
#include <QSqlDatabase>

namespace xumexam {

class Database;
struct TableDef;

// Limits an apply to one user's rows: a modification or deletion finds only a row whose column
// holds that user, or one of an exam that user created.
struct RowScope
{
    QString column;
    QString user;
    // And, when set, only a row whose exam column names an exam that creator created.
    QString examColumn;
    qint64 examCreator = -1;
    bool isSet() const { return !column.isEmpty(); }
};

// Applies a change packet to a provider's table in one transaction. Rows are found by the
// table's key, or by the server row id where the client has no key. A change that matches no
// row is an error for that row. When more rows fail than tolerated, nothing is committed.
class ChangeResolver
{
public:
    // Runs in the apply's transaction once the packet's rows are in, before the commit; false
    // with a problem fails the whole apply.
    using Alongside = std::function<bool(QSqlDatabase &db, const ApplyReply &reply, QString *problem)>;

    explicit ChangeResolver(Database &database);

    bool apply(const ApplyRequest &request, ApplyReply *reply, ServiceError *error,
               const RowScope &scope = {}, const Alongside &alongside = {});
    bool apply(const TableDef &table, const QVector<Change> &changes, int maxErrors, ApplyReply *reply,
               ServiceError *error, const RowScope &scope = {}, const Alongside &alongside = {});
    // Applies the changes inside the transaction the caller holds on db, which it commits when
    // reply says committed and rolls back otherwise; fills the errors and inserted rows of reply.
    // False when the database fails.
    bool applyWithin(QSqlDatabase &db, const TableDef &table, const QVector<Change> &changes, int maxErrors,
                     ApplyReply *reply, QString *problem) const;

private:
    struct RowStatement;
    enum class RowOutcome
    {
        Applied,
        Unchanged, // refused before anything changed: a bad value, no key, no such row
        Refused,   // refused by the database
        Failed     // the database failed: the whole call fails
    };

    QVector<RowStatement> rowStatements(const TableDef &table, const QVector<Change> &changes,
                                        const RowScope &scope) const;
    bool applyStatements(QSqlDatabase &db, const TableDef &table, const QVector<RowStatement> &statements,
                         int maxErrors, ApplyReply *reply, QString *problem) const;

    bool insertStatement(const TableDef &table, const Change &change, RowStatement *statement,
                         QString *problem) const;
    bool changeStatement(const TableDef &table, const Change &change, const RowScope &scope,
                         RowStatement *statement, QString *problem) const;
    bool rowCondition(const TableDef &table, const Change &change, const RowScope &scope, QString *sql,
                      QVariantList *values, QString *problem) const;
    // A user's password goes into its hash beside the row; userpwd itself stays empty.
    static Change withPasswordTakenOut(const TableDef &table, const Change &change, RowStatement *statement);
    static bool storePassword(QSqlDatabase &db, const RowStatement &statement, QString *problem);
    RowOutcome runRow(QSqlDatabase &db, const TableDef &table, const RowStatement &statement, qint64 *rowId,
                      QString *problem) const;
    // Where the run of plain inserts of the same columns that starts at from ends.
    static int insertRunEnd(const QVector<RowStatement> &statements, int from);
    // The inserts from..to as one statement, under a savepoint: false in *inserted, and nothing
    // changed, when the database refused it. False when the database failed.
    bool insertTogether(QSqlDatabase &db, const QVector<RowStatement> &statements, int from, int to,
                        QVector<qint64> *rowIds, bool *inserted, QString *problem) const;
    bool keepIdentityAhead(QSqlDatabase &db, const TableDef &table, const QString &column,
                           QString *problem) const;

    Database &m_database;
};

} // namespace xumexam
