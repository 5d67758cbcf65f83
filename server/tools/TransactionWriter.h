#pragma once

#include "WireMessages.h"

#include <QSqlDatabase>

namespace xumexam {

class ChangeResolver;
class Database;
struct TableDef;

// Writes change packets through the resolver of the wire inside one transaction of the
// tool's connection, so a file or the demo campus lands whole or not at all. A writer that
// is not committed rolls back when it goes.
class TransactionWriter
{
public:
    TransactionWriter(Database &database, ChangeResolver &resolver);
    ~TransactionWriter();
    TransactionWriter(const TransactionWriter &) = delete;
    TransactionWriter &operator=(const TransactionWriter &) = delete;

    bool begin(QString *error);
    // The connection the transaction runs on, for reading inside it.
    QSqlDatabase &connection() { return m_db; }

    // False when the database fails; rows it refused are in reply's errors.
    bool apply(const TableDef &table, const QVector<Change> &changes, ApplyReply *reply, QString *error);
    // Inserts rows, giving their assigned ids in order when asked; any refused row is an error.
    bool insert(const QString &tableName, const QVector<QVariantMap> &rows, QString *error,
                QVector<qint64> *ids = nullptr);
    qint64 insertOne(const QString &tableName, const QVariantMap &values, QString *error);

    bool commit(QString *error);
    void rollback();

private:
    Database &m_database;
    ChangeResolver &m_resolver;
    QSqlDatabase m_db;
    bool m_open = false;
};

} // namespace xumexam
