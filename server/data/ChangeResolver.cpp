#include "ChangeResolver.h"

#include "Database.h"
#include "QueryRunner.h"
#include "SchemaBuilder.h"
#include "StorageValue.h"
#include "TableDef.h"

#include <QSqlError>
#include <QSqlQuery>

namespace xumexam {

namespace {

const QString kNotFound = QStringLiteral("Record not found or changed by another user");

// Checks every named field against the table; the values come back keyed by the catalogue's spelling.
bool collectValues(const TableDef &table, const QVariantMap &values,
                   QVector<QPair<const FieldDef *, QVariant>> *out, QString *problem)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const FieldDef *field = table.field(it.key());
        if (!field) {
            *problem = QStringLiteral("unknown field %1 of table %2").arg(it.key(), table.name);
            return false;
        }
        const QString width = widthProblem(it.value(), *field);
        if (!width.isEmpty()) {
            *problem = width;
            return false;
        }
        out->append({field, toStorage(it.value(), *field)});
    }
    return true;
}

bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *problem)
{
    if (!query.prepare(sql)) {
        *problem = query.lastError().text().trimmed();
        return false;
    }
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        *problem = query.lastError().text().trimmed();
        return false;
    }
    return true;
}

} // namespace

ChangeResolver::ChangeResolver(Database &database) : m_database(database) {}

bool ChangeResolver::apply(const ApplyRequest &request, ApplyReply *reply, ServiceError *error)
{
    const TableDef *table = QueryRunner::providerTable(request.provider, error);
    if (!table)
        return false;
    return apply(*table, request.changes, request.maxErrors, reply, error);
}

bool ChangeResolver::apply(const TableDef &table, const QVector<Change> &changes, int maxErrors,
                           ApplyReply *reply, ServiceError *error)
{
    QSqlDatabase db;
    QString problem;
    if (!m_database.connection(&db, &problem) || !m_database.beginWrite(db, &problem)) {
        *error = ServiceError::make(ServiceError::Kind::Database, problem);
        return false;
    }
    if (!applyWithin(db, table, changes, reply, &problem)) {
        Database::run(db, QStringLiteral("ROLLBACK"), nullptr);
        *error = ServiceError::make(ServiceError::Kind::Database, problem);
        return false;
    }
    reply->committed = maxErrors < 0 || reply->errors.size() <= maxErrors;
    if (reply->committed && !Database::run(db, QStringLiteral("COMMIT"), &problem)) {
        Database::run(db, QStringLiteral("ROLLBACK"), nullptr);
        *error = ServiceError::make(ServiceError::Kind::Database, problem);
        return false;
    }
    if (!reply->committed) {
        Database::run(db, QStringLiteral("ROLLBACK"), nullptr);
        reply->inserted.clear();
    }
    return true;
}

bool ChangeResolver::applyWithin(QSqlDatabase &db, const TableDef &table, const QVector<Change> &changes,
                                 ApplyReply *reply, QString *problem) const
{
    *reply = ApplyReply();
    for (int i = 0; i < changes.size(); ++i) {
        // Each change in a savepoint, so one refused row leaves the others applicable.
        if (!Database::run(db, QStringLiteral("SAVEPOINT change_row"), problem))
            return false;
        qint64 rowId = -1;
        QString rowProblem;
        if (applyOne(db, table, changes[i], &rowId, &rowProblem)) {
            Database::run(db, QStringLiteral("RELEASE SAVEPOINT change_row"), nullptr);
            if (changes[i].kind == ChangeKind::Insert && rowId >= 0)
                reply->inserted << InsertedRow{i, rowId};
        } else {
            Database::run(db, QStringLiteral("ROLLBACK TO SAVEPOINT change_row"), nullptr);
            Database::run(db, QStringLiteral("RELEASE SAVEPOINT change_row"), nullptr);
            reply->errors << RowError{i, rowProblem};
        }
    }
    return true;
}

bool ChangeResolver::applyOne(QSqlDatabase &db, const TableDef &table, const Change &change,
                              qint64 *insertedRowId, QString *problem) const
{
    if (change.kind == ChangeKind::Insert)
        return insertRow(db, table, change, insertedRowId, problem);
    return changeRow(db, table, change, problem);
}

bool ChangeResolver::insertRow(QSqlDatabase &db, const TableDef &table, const Change &change,
                               qint64 *insertedRowId, QString *problem) const
{
    QVector<QPair<const FieldDef *, QVariant>> values;
    if (!collectValues(table, change.newValues, &values, problem))
        return false;
    QStringList columns;
    QStringList marks;
    QVariantList bound;
    QString explicitIdentity;
    for (const auto &v : values) {
        // The server assigns auto-increment values unless the writer brings its own.
        if (v.first->type == FieldType::AutoInc) {
            if (v.second.isNull())
                continue;
            explicitIdentity = v.first->name;
        }
        columns << SchemaBuilder::quoted(v.first->name);
        marks << QStringLiteral("?");
        bound << v.second;
    }
    QString sql = columns.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(SchemaBuilder::quoted(table.name))
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(SchemaBuilder::quoted(table.name), columns.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", ")));
    const QString autoInc = table.autoIncColumn();
    if (!autoInc.isEmpty())
        sql += QStringLiteral(" RETURNING ") + SchemaBuilder::quoted(autoInc);
    QSqlQuery query(db);
    if (!run(query, sql, bound, problem))
        return false;
    if (!autoInc.isEmpty() && query.next())
        *insertedRowId = query.value(0).toLongLong();
    return explicitIdentity.isEmpty() || keepIdentityAhead(db, table, explicitIdentity, problem);
}

// A PostgreSQL identity does not see ids written explicitly (a rehearsal exam's fixed id);
// without this its next value would one day collide with them. SQLite keeps track by itself.
bool ChangeResolver::keepIdentityAhead(QSqlDatabase &db, const TableDef &table, const QString &column,
                                       QString *problem) const
{
    if (m_database.backend() != Backend::Postgres)
        return true;
    const QString sql =
        QStringLiteral("SELECT setval(s, m) FROM (SELECT pg_get_serial_sequence('%1', '%2')::regclass AS s, "
                       "MAX(%3) AS m FROM %1) x WHERE m > COALESCE(pg_sequence_last_value(s), 0)")
            .arg(SchemaBuilder::quoted(table.name), column.toLower(), SchemaBuilder::quoted(column));
    QSqlQuery query(db);
    return run(query, sql, {}, problem);
}

bool ChangeResolver::rowCondition(const TableDef &table, const Change &change, QString *sql,
                                  QVariantList *values, QString *problem) const
{
    if (table.hasHiddenRowId()) {
        if (change.rowId < 0) {
            *problem = QStringLiteral("the change names no row id of table %1").arg(table.name);
            return false;
        }
        *sql = SchemaBuilder::quoted(table.hiddenRowId) + QStringLiteral(" = ?");
        *values << change.rowId;
        return true;
    }
    QStringList terms;
    for (const QString &keyField : table.key) {
        const FieldDef *field = table.field(keyField);
        auto it = change.oldValues.constBegin();
        for (; it != change.oldValues.constEnd(); ++it) {
            if (it.key().compare(keyField, Qt::CaseInsensitive) == 0)
                break;
        }
        if (it == change.oldValues.constEnd() || it.value().isNull()) {
            *problem = QStringLiteral("the change does not give the key field %1 of the row").arg(keyField);
            return false;
        }
        terms << SchemaBuilder::quoted(keyField) + QStringLiteral(" = ?");
        *values << toStorage(it.value(), *field);
    }
    *sql = terms.join(QStringLiteral(" AND "));
    return true;
}

bool ChangeResolver::changeRow(QSqlDatabase &db, const TableDef &table, const Change &change,
                               QString *problem) const
{
    QString condition;
    QVariantList conditionValues;
    if (!rowCondition(table, change, &condition, &conditionValues, problem))
        return false;
    QString sql;
    QVariantList bound;
    if (change.kind == ChangeKind::Delete) {
        sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(SchemaBuilder::quoted(table.name), condition);
    } else {
        QVector<QPair<const FieldDef *, QVariant>> values;
        if (!collectValues(table, change.newValues, &values, problem))
            return false;
        QStringList assignments;
        for (const auto &v : values) {
            assignments << SchemaBuilder::quoted(v.first->name) + QStringLiteral(" = ?");
            bound << v.second;
        }
        // Nothing changed still has to find its row.
        if (assignments.isEmpty())
            sql =
                QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(SchemaBuilder::quoted(table.name), condition);
        else
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(SchemaBuilder::quoted(table.name), assignments.join(QStringLiteral(", ")),
                           condition);
    }
    bound += conditionValues;
    QSqlQuery query(db);
    if (!run(query, sql, bound, problem))
        return false;
    const bool found = query.isSelect() ? query.next() : query.numRowsAffected() == 1;
    if (!found) {
        *problem = kNotFound;
        return false;
    }
    return true;
}

} // namespace xumexam
