/*
 * Runs inserts and change packets inside one open transaction. begin() obtains the connection that
 * the other methods use, so it comes first; commit() ends the transaction, and the destructor
 * rolls back one that is still open. m_open records which of these states holds.
 */
#include "TransactionWriter.h"

#include "Catalogue.h"
#include "ChangeResolver.h"
#include "Database.h"

namespace xumexam {

TransactionWriter::TransactionWriter(Database &database, ChangeResolver &resolver)
    : m_database(database), m_resolver(resolver)
{}

TransactionWriter::~TransactionWriter()
{
    rollback();
}

bool TransactionWriter::begin(QString *error)
{
    if (!m_database.connection(&m_db, error) || !m_database.beginWrite(m_db, error))
        return false;
    // Set only once the transaction has started, so the destructor sends no ROLLBACK after a
    // failed begin().
    m_open = true;
    return true;
}

bool TransactionWriter::apply(const TableDef &table, const QVector<Change> &changes, ApplyReply *reply,
                              QString *error)
{
    return m_resolver.applyWithin(m_db, table, changes, 0, reply, error);
}

bool TransactionWriter::insert(const QString &tableName, const QVector<QVariantMap> &rows, QString *error,
                               QVector<qint64> *ids)
{
    const TableDef *table = Catalogue::table(tableName);
    QVector<Change> changes;
    // Changes keep the order of rows, so the index in an error leads back to its row: change 0 is
    // reported as row 1.
    for (const QVariantMap &row : rows)
        changes << Change{ChangeKind::Insert, -1, {}, row};
    ApplyReply reply;
    if (!apply(*table, changes, &reply, error))
        return false;
    if (!reply.errors.isEmpty()) {
        *error = QStringLiteral("%1 refused row %2: %3")
                     .arg(table->name)
                     .arg(reply.errors.first().change + 1)
                     .arg(reply.errors.first().message);
        return false;
    }
    for (const InsertedRow &inserted : reply.inserted) {
        if (ids)
            ids->append(inserted.rowId);
    }
    return true;
}

qint64 TransactionWriter::insertOne(const QString &tableName, const QVariantMap &values, QString *error)
{
    QVector<qint64> ids;
    if (!insert(tableName, {values}, error, &ids))
        return -1;
    // -1 means the insert failed; 0 means it succeeded but no id was reported.
    return ids.value(0, 0);
}

bool TransactionWriter::commit(QString *error)
{
    // A failed COMMIT leaves m_open set, so rollback() still has work to do.
    if (!Database::run(m_db, QStringLiteral("COMMIT"), error))
        return false;
    m_open = false;
    return true;
}

void TransactionWriter::rollback()
{
    if (!m_open)
        return;
    Database::run(m_db, QStringLiteral("ROLLBACK"), nullptr);
    m_open = false;
}

} // namespace xumexam
