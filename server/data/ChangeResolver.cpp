#include "ChangeResolver.h"

#include "Database.h"
#include "DriverFailure.h"
#include "EventLog.h"
#include "NameMatch.h"
#include "PasswordHash.h"
#include "PasswordStore.h"
#include "QueryRunner.h"
#include "SchemaBuilder.h"
#include "StorageValue.h"
#include "TableDef.h"

#include <QSqlError>

namespace xumexam {

namespace {

// Also the answer for a row that exists but belongs to a user outside the row scope, so a bound
// caller cannot tell the two cases apart.
const QString kNotFound = QStringLiteral("Record not found or changed by another user");

// Checks every named field against the table and its type; the values come back keyed by the
// catalogue's spelling, as stored.
bool collectValues(const TableDef &table, const QVariantMap &values,
                   QVector<QPair<const FieldDef *, QVariant>> *out, QString *problem)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const FieldDef *field = table.field(it.key());
        // A name the table does not have refuses the change instead of being dropped. The SQL is
        // built from the FieldDef's name, not from the key the client sent.
        if (!field) {
            *problem = QStringLiteral("unknown field %1 of table %2").arg(it.key(), table.name);
            return false;
        }
        QVariant stored;
        if (!storedValue(it.value(), *field, &stored, problem))
            return false;
        out->append({field, stored});
    }
    return true;
}

} // namespace

// One change as the one statement that carries it out, made before the database is asked (on
// SQLite, before the write lock is taken), or why it cannot be carried out.
struct ChangeResolver::RowStatement
{
    QString refusal;
    QString sql;
    QVariantList values;
    bool returnsId = false; // an insert that reads back the id the server assigned
    QString insertRow;      // an insert: the values part, "(?, ...)", the text before and after it
    QString insertHead;
    QString insertTail;
    bool findsOneRow = false; // a modification or deletion, which must meet its row
    QString explicitIdentity; // an auto-increment value the writer brought itself
    // ExamUser: whose password this change writes or removes, what it wrote and its new hash.
    QString passwordUser;
    QString passwordWritten;
    QString passwordHash;
    bool removesPassword = false;
};

ChangeResolver::ChangeResolver(Database &database) : m_database(database) {}

bool ChangeResolver::apply(const ApplyRequest &request, ApplyReply *reply, ServiceError *error,
                           const RowScope &scope, const Alongside &alongside)
{
    const TableDef *table = QueryRunner::providerTable(request.provider, error);
    if (!table)
        return false;
    return apply(*table, request.changes, request.maxErrors, reply, error, scope, alongside);
}

bool ChangeResolver::apply(const TableDef &table, const QVector<Change> &changes, int maxErrors,
                           ApplyReply *reply, ServiceError *error, const RowScope &scope,
                           const Alongside &alongside)
{
    const QVector<RowStatement> statements = rowStatements(table, changes, scope);
    QString problem;
    const WriteOutcome outcome = m_database.write(
        [&](QSqlDatabase &db, QString *failure) {
            if (!applyStatements(db, table, statements, maxErrors, reply, failure))
                return WriteOutcome::Failed;
            if (reply->committed && alongside && !alongside(db, *reply, failure))
                return WriteOutcome::Failed;
            return reply->committed ? WriteOutcome::Commit : WriteOutcome::RollBack;
        },
        &problem);
    if (outcome == WriteOutcome::Failed) {
        *error = ServiceError::make(ServiceError::Kind::Database, problem);
        return false;
    }
    if (outcome == WriteOutcome::RollBack)
        reply->inserted.clear();
    return true;
}

// The rows are not limited to any user here, so the caller has to have settled that. True means
// only that the database did its work: the caller must look at reply->committed and roll back
// itself when it is false, and the reply may then still list inserted ids.
bool ChangeResolver::applyWithin(QSqlDatabase &db, const TableDef &table, const QVector<Change> &changes,
                                 int maxErrors, ApplyReply *reply, QString *problem) const
{
    return applyStatements(db, table, rowStatements(table, changes, {}), maxErrors, reply, problem);
}

// The result has one entry per change at the same index, which is the row number the reply
// reports. A change that cannot be carried out gets a refusal and does not stop the ones after it.
QVector<ChangeResolver::RowStatement> ChangeResolver::rowStatements(const TableDef &table,
                                                                    const QVector<Change> &changes,
                                                                    const RowScope &scope) const
{
    QVector<RowStatement> statements(changes.size());
    for (int i = 0; i < changes.size(); ++i) {
        RowStatement &statement = statements[i];
        // This has to come before the SQL is built, so that the typed password does not end up
        // among the values for ExamUser.
        const Change change = withPasswordTakenOut(table, changes[i], &statement);
        if (change.kind == ChangeKind::Insert)
            insertStatement(table, change, &statement, &statement.refusal);
        else
            changeStatement(table, change, scope, &statement, &statement.refusal);
    }
    return statements;
}

Change ChangeResolver::withPasswordTakenOut(const TableDef &table, const Change &change,
                                            RowStatement *statement)
{
    // For other tables passwordUser stays empty, which makes storePassword do nothing.
    if (!sameName(table.name, QStringLiteral("ExamUser")))
        return change;
    // Hands back the key as the client spelled it, so that exactly this entry can be removed from
    // the map. An empty key means the field was not sent, which a null value alone would not tell.
    const auto valueOf = [](const QVariantMap &values, const char *name, QString *key) {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (sameName(it.key(), QString::fromLatin1(name))) {
                *key = it.key();
                return it.value();
            }
        }
        key->clear();
        return QVariant();
    };
    Change out = change;
    QString key;
    const QVariant oldUser = valueOf(change.oldValues, "userid", &key);
    const QVariant newUser = valueOf(change.newValues, "userid", &key);
    // An id in the new values comes first; a modification that leaves userid alone has it only in
    // the old values.
    statement->passwordUser =
        (newUser.isValid() && !newUser.isNull() ? newUser : oldUser).toString().trimmed();
    if (change.kind == ChangeKind::Delete) {
        statement->removesPassword = true;
        return out;
    }
    const QVariant written = valueOf(change.newValues, "userpwd", &key);
    // The client's entry goes and one spelled userpwd is put in further down, so the column cannot
    // appear twice under two spellings. A modification that did not send the field does not touch
    // the column.
    if (!key.isEmpty())
        out.newValues.remove(key);
    // Stays empty when the field was not sent, which PasswordStore::write takes as keeping the
    // current hash.
    statement->passwordWritten = written.toString().trimmed();
    // Hashing is slow: it is done here, before the database is asked.
    if (PasswordStore::isNewPassword(statement->passwordWritten)) {
        statement->passwordHash = PasswordHash::make(statement->passwordWritten);
        if (statement->passwordHash.isEmpty())
            statement->refusal =
                QStringLiteral("the password of user %1 cannot be hashed").arg(statement->passwordUser);
    }
    // The stored column stays empty, which is what the login's comparison finds.
    if (change.kind == ChangeKind::Insert || !key.isEmpty())
        out.newValues.insert(QStringLiteral("userpwd"), QStringLiteral(""));
    return out;
}

bool ChangeResolver::storePassword(QSqlDatabase &db, const RowStatement &statement, QString *problem)
{
    if (statement.passwordUser.isEmpty())
        return true;
    if (statement.removesPassword)
        return PasswordStore::remove(db, statement.passwordUser, problem);
    // passwordHash is filled only for a new password; for a placeholder or an empty text it is
    // empty and write does not use it.
    return PasswordStore::write(db, statement.passwordUser, statement.passwordWritten, statement.passwordHash,
                                problem);
}

bool ChangeResolver::applyStatements(QSqlDatabase &db, const TableDef &table,
                                     const QVector<RowStatement> &statements, int maxErrors,
                                     ApplyReply *reply, QString *problem) const
{
    const int count = int(statements.size());
    QVector<QString> refusals(count); // why each row was refused; empty when it was not
    QVector<qint64> rowIds(count, -1);
    QVector<bool> refusedByDatabase(count, false);
    int errors = 0;
    const auto tolerated = [&] { return maxErrors < 0 || errors <= maxErrors; };
    // PostgreSQL gives up the whole transaction when it refuses a statement, SQLite only the
    // statement. So a packet on PostgreSQL that may go on past such a row keeps one savepoint: a
    // refusal rolls back to it, the rows since it run again without the refused one, and the
    // savepoint moves past that. Every other packet runs one statement per row and nothing more.
    const bool replays = maxErrors != 0 && m_database.backend() == Backend::Postgres;
    const auto runOnDb = [&](const char *sql) {
        return Database::run(db, QString::fromLatin1(sql), problem);
    };
    if (replays && !runOnDb("SAVEPOINT packet_rows"))
        return false;
    int since = 0;   // the first row run after the savepoint
    int moveAt = -1; // where the savepoint moves once the rows before it have run again
    // A packet that stops at its first refusal sends its runs of inserts to PostgreSQL as one
    // statement each (a checked paper is a hundred rows); a refused run goes row by row, so the
    // reply names the row. Up to here rows run one by one.
    int alone = replays || m_database.backend() != Backend::Postgres ? count : 0;
    for (int i = 0; i < count; ++i) {
        if (i >= alone) {
            const int end = insertRunEnd(statements, i);
            bool inserted = false;
            if (end - i > 1 && !insertTogether(db, statements, i, end, &rowIds, &inserted, problem))
                return false;
            if (inserted) {
                i = end - 1;
                continue;
            }
            alone = end;
        }
        if (i == moveAt) {
            if (!runOnDb("RELEASE SAVEPOINT packet_rows") || !runOnDb("SAVEPOINT packet_rows"))
                return false;
            since = i;
            moveAt = -1;
        }
        if (refusedByDatabase[i])
            continue;
        QString message = statements[i].refusal;
        const RowOutcome outcome = message.isEmpty() ? runRow(db, table, statements[i], &rowIds[i], &message)
                                                     : RowOutcome::Unchanged;
        if (outcome == RowOutcome::Failed) {
            *problem = message;
            return false;
        }
        if (outcome == RowOutcome::Applied)
            continue;
        refusals[i] = message;
        ++errors;
        if (outcome == RowOutcome::Unchanged)
            continue;
        refusedByDatabase[i] = true;
        // Past what is tolerated the packet cannot commit, and the rows after it are not tried.
        if (!tolerated())
            break;
        if (replays) {
            if (!runOnDb("ROLLBACK TO SAVEPOINT packet_rows"))
                return false;
            for (int k = since; k < i; ++k) {
                if (refusedByDatabase[k])
                    continue;
                errors -= refusals[k].isEmpty() ? 0 : 1;
                refusals[k].clear();
                rowIds[k] = -1;
            }
            moveAt = qMax(moveAt, i + 1);
            i = since - 1;
        }
    }
    *reply = ApplyReply();
    for (int i = 0; i < count; ++i) {
        if (!refusals[i].isEmpty())
            reply->errors << RowError{i, refusals[i]};
        else if (rowIds[i] >= 0)
            reply->inserted << InsertedRow{i, rowIds[i]};
    }
    reply->committed = tolerated();
    return true;
}

int ChangeResolver::insertRunEnd(const QVector<RowStatement> &statements, int from)
{
    // Well within PostgreSQL's 65535 parameters of one statement.
    constexpr int kMostValues = 20000;
    const RowStatement &first = statements[from];
    const auto joins = [&first](const RowStatement &s) {
        return s.refusal.isEmpty() && !s.insertRow.isEmpty() && s.sql == first.sql &&
               s.passwordUser.isEmpty() && !s.removesPassword && s.explicitIdentity.isEmpty();
    };
    int end = from;
    qsizetype values = 0;
    while (end < statements.size() && joins(statements[end]) &&
           (values += statements[end].values.size()) <= kMostValues)
        ++end;
    return qMax(end, from + 1);
}

bool ChangeResolver::insertTogether(QSqlDatabase &db, const QVector<RowStatement> &statements, int from,
                                    int to, QVector<qint64> *rowIds, bool *inserted, QString *problem) const
{
    const RowStatement &first = statements[from];
    QStringList rows;
    QVariantList values;
    for (int i = from; i < to; ++i) {
        rows << first.insertRow;
        values << statements[i].values;
    }
    const QString sql = first.insertHead + rows.join(QStringLiteral(", ")) + first.insertTail;
    if (!Database::run(db, QStringLiteral("SAVEPOINT packet_insert"), problem))
        return false;
    QString refusal;
    PreparedQuery query = Database::prepare(db, sql, &refusal);
    *inserted = query.isValid() && query.exec(values, &refusal);
    // The ids come back in the order of the rows.
    for (int i = from; *inserted && first.returnsId && i < to; ++i) {
        if (!query->next())
            *inserted = false;
        else
            (*rowIds)[i] = query->value(0).toLongLong();
    }
    query = PreparedQuery();
    if (*inserted)
        return Database::run(db, QStringLiteral("RELEASE SAVEPOINT packet_insert"), problem);
    for (int i = from; i < to; ++i)
        (*rowIds)[i] = -1;
    return Database::run(db, QStringLiteral("ROLLBACK TO SAVEPOINT packet_insert"), problem);
}

bool ChangeResolver::insertStatement(const TableDef &table, const Change &change, RowStatement *statement,
                                     QString *problem) const
{
    QVector<QPair<const FieldDef *, QVariant>> values;
    if (!collectValues(table, change.newValues, &values, problem))
        return false;
    QStringList columns;
    QStringList marks;
    for (const auto &v : values) {
        // The server assigns auto-increment values unless the writer brings its own.
        if (v.first->type == FieldType::AutoInc) {
            if (v.second.isNull())
                continue;
            statement->explicitIdentity = v.first->name;
        }
        columns << SchemaBuilder::quoted(v.first->name);
        marks << QStringLiteral("?");
        statement->values << v.second;
    }
    const QString autoInc = table.autoIncColumn();
    if (!autoInc.isEmpty()) {
        statement->insertTail = QStringLiteral(" RETURNING ") + SchemaBuilder::quoted(autoInc);
        statement->returnsId = true;
    }
    if (columns.isEmpty()) {
        statement->sql =
            QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(SchemaBuilder::quoted(table.name)) +
            statement->insertTail;
        return true;
    }
    statement->insertHead = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                                .arg(SchemaBuilder::quoted(table.name), columns.join(QStringLiteral(", ")));
    statement->insertRow = QStringLiteral("(%1)").arg(marks.join(QStringLiteral(", ")));
    statement->sql = statement->insertHead + statement->insertRow + statement->insertTail;
    return true;
}

bool ChangeResolver::changeStatement(const TableDef &table, const Change &change, const RowScope &scope,
                                     RowStatement *statement, QString *problem) const
{
    QString condition;
    QVariantList conditionValues;
    if (!rowCondition(table, change, scope, &condition, &conditionValues, problem))
        return false;
    const QString name = SchemaBuilder::quoted(table.name);
    statement->findsOneRow = true;
    if (change.kind == ChangeKind::Delete) {
        statement->sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(name, condition);
    } else {
        QVector<QPair<const FieldDef *, QVariant>> values;
        if (!collectValues(table, change.newValues, &values, problem))
            return false;
        QStringList assignments;
        for (const auto &v : values) {
            assignments << SchemaBuilder::quoted(v.first->name) + QStringLiteral(" = ?");
            statement->values << v.second;
        }
        // Nothing changed still has to find its row.
        statement->sql = assignments.isEmpty()
                             ? QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(name, condition)
                             : QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                   .arg(name, assignments.join(QStringLiteral(", ")), condition);
    }
    // The marks are bound by position: for SET a = ?, b = ? WHERE k = ? the list has to be a, b,
    // k, so the values of the condition come last.
    statement->values += conditionValues;
    return true;
}

bool ChangeResolver::rowCondition(const TableDef &table, const Change &change, const RowScope &scope,
                                  QString *sql, QVariantList *values, QString *problem) const
{
    if (scope.isSet() || !scope.examColumn.isEmpty()) {
        const FieldDef *field = scope.isSet() ? table.field(scope.column) : nullptr;
        const FieldDef *exam = scope.examColumn.isEmpty() ? nullptr : table.field(scope.examColumn);
        QVariant user;
        if ((scope.isSet() && (!field || !storedValue(scope.user, *field, &user, problem))) ||
            (!scope.examColumn.isEmpty() && !exam)) {
            *problem = kNotFound;
            return false;
        }
        QString rest;
        if (!rowCondition(table, change, {}, &rest, values, problem))
            return false;
        *sql = rest;
        if (field) {
            *sql += QStringLiteral(" AND ") + SchemaBuilder::quoted(field->name) + QStringLiteral(" = ?");
            *values << user;
        }
        if (exam) {
            *sql +=
                QStringLiteral(" AND %1 IN (SELECT \"examid\" FROM \"xumexamid\" WHERE \"creatorid\" = ?)")
                    .arg(SchemaBuilder::quoted(exam->name));
            *values << scope.examCreator;
        }
        return true;
    }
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
        while (it != change.oldValues.constEnd() && table.field(it.key()) != field)
            ++it;
        if (it == change.oldValues.constEnd() || it.value().isNull()) {
            *problem = QStringLiteral("the change does not give the key field %1 of the row").arg(keyField);
            return false;
        }
        QVariant key;
        if (!storedValue(it.value(), *field, &key, problem))
            return false;
        terms << SchemaBuilder::quoted(keyField) + QStringLiteral(" = ?");
        *values << key;
    }
    *sql = terms.join(QStringLiteral(" AND "));
    return true;
}

ChangeResolver::RowOutcome ChangeResolver::runRow(QSqlDatabase &db, const TableDef &table,
                                                  const RowStatement &statement, qint64 *rowId,
                                                  QString *problem) const
{
    PreparedQuery query = Database::prepare(db, statement.sql, problem);
    if (!query.isValid())
        return RowOutcome::Failed;
    if (!query.exec(statement.values, problem)) {
        // On PostgreSQL a savepoint of the caller undoes the refusal, or it ends the packet.
        const bool valuesRefused = m_database.backend() == Backend::Postgres ||
                                   DriverFailure::sqliteRefusedValues(query->lastError());
        if (!valuesRefused)
            return RowOutcome::Failed;
        // The driver's words are for the operator: each backend phrases them its own way, and they
        // tell a workstation the schema.
        EventLog::write(QStringLiteral("row-refused"),
                        {{QStringLiteral("table"), table.name}, {QStringLiteral("reason"), *problem}}, true);
        *problem = QStringLiteral("the database refused the values of this row of %1").arg(table.name);
        return RowOutcome::Refused;
    }
    if (statement.returnsId && query->next())
        *rowId = query->value(0).toLongLong();
    if (statement.findsOneRow) {
        const bool found = query->isSelect() ? query->next() : query->numRowsAffected() == 1;
        if (!found) {
            *problem = kNotFound;
            return RowOutcome::Unchanged;
        }
    }
    query = PreparedQuery();
    if (!storePassword(db, statement, problem))
        return RowOutcome::Failed;
    if (!statement.explicitIdentity.isEmpty() &&
        !keepIdentityAhead(db, table, statement.explicitIdentity, problem))
        return RowOutcome::Refused;
    return RowOutcome::Applied;
}

// A PostgreSQL identity does not see ids written explicitly (a rehearsal exam's fixed id);
// without this its next value would one day collide with them. SQLite keeps track by itself.
bool ChangeResolver::keepIdentityAhead(QSqlDatabase &db, const TableDef &table, const QString &column,
                                       QString *problem) const
{
    if (m_database.backend() != Backend::Postgres)
        return true;
    // The sequence only moves forward: with a highest id of 5000 and a last value of 12 it is set
    // to 5000 and the next id is 5001, while a last value of 6000 leaves no row and sets nothing.
    // A sequence not used yet has a null last value, counted as 0. pg_get_serial_sequence reads
    // its first argument as an identifier, hence the quoted table name, but takes the column name
    // literally, hence without quotes.
    const QString sql =
        QStringLiteral("SELECT setval(s, m) FROM (SELECT pg_get_serial_sequence('%1', '%2')::regclass AS s, "
                       "MAX(%3) AS m FROM %1) x WHERE m > COALESCE(pg_sequence_last_value(s), 0)")
            .arg(SchemaBuilder::quoted(table.name), column.toLower(), SchemaBuilder::quoted(column));
    PreparedQuery query = Database::prepare(db, sql, problem);
    return query.isValid() && query.exec({}, problem);
}

} // namespace xumexam
