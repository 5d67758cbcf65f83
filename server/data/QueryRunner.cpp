/*
 * Turns a client's command for a provider into SQL for the server's backend, runs it and fills the
 * reply. translate() finds the table, has the text translated and binds the parameters by name;
 * open() then reads rows and execute() writes. open() can answer from the exam row cache, for
 * which it needs the exam stamp before the rows. together() runs several reads in one database
 * read, and a thread-local record lets them share a single stamp.
 */
#include "QueryRunner.h"

#include "Catalogue.h"
#include "Database.h"
#include "ExamRowCache.h"
#include "NameMatch.h"
#include "StatementTranslator.h"
#include "StorageValue.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace xumexam {

namespace {

// Gives ":UserId" and "userid" the same key, "USERID". bind() only upper-cases the names of the
// statement, so those must come without a colon.
QString bareName(const QString &name)
{
    return (name.startsWith(QLatin1Char(':')) ? name.mid(1) : name).toUpper();
}

// Columns that are not fields of the table, such as count(*), get a type from their values.
FieldDef computedField(const QSqlField &column)
{
    // Goes by the type the driver reports for the column, which readRows() asks for before it
    // fetches the first row.
    switch (column.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return {column.name(), FieldType::Integer, 0};
    case QMetaType::Double:
        return {column.name(), FieldType::Float, 0};
    case QMetaType::QByteArray:
        return {column.name(), FieldType::Blob, 0};
    case QMetaType::QDateTime:
        return {column.name(), FieldType::DateTime, 0};
    // Text ends up here, and so does every type not listed above.
    default:
        return {column.name(), FieldType::Memo, 0};
    }
}

// The stamp read in this thread's together(), for the runner running it.
struct TogetherStamp
{
    const QueryRunner *runner = nullptr;
    bool read = false;
    qint64 stamp = 0;
};
// One per thread, so calls of together() running at once on different threads cannot take each
// other's stamp. The runner is null outside together().
thread_local TogetherStamp t_together;

ServiceError databaseError(const QString &problem)
{
    return ServiceError::make(ServiceError::Kind::Database, problem);
}

} // namespace

// The cache may be null; open() then reads every reply from the database.
QueryRunner::QueryRunner(Database &database, ExamRowCache *cache) : m_database(database), m_cache(cache) {}

const TableDef *QueryRunner::providerTable(const QString &provider, ServiceError *error)
{
    const TableDef *table = Catalogue::tableForProvider(provider);
    if (!table)
        *error = ServiceError::make(ServiceError::Kind::UnknownProvider,
                                    QStringLiteral("unknown provider \"%1\"").arg(provider));
    return table;
}

// Appends to values one entry for each placeholder of the translated SQL, in order. On failure the
// entries appended so far remain, so values is of use only after true.
bool QueryRunner::bind(const TranslatedStatement &statement, const QVector<Param> &params,
                       QVariantList *values, ServiceError *error)
{
    // By name once, so a long IN list of parameters costs no more than its length.
    QHash<QString, const Param *> byName;
    for (const Param &p : params) {
        const QString name = bareName(p.name);
        // When a client sends a name twice, the first one counts. The pointers refer into params,
        // which outlives the hash.
        if (!byName.contains(name))
            byName.insert(name, &p);
    }
    QJsonArray listed; // the values of a long IN list, which travels as one JSON array
    for (int i = 0; i < statement.paramNames.size(); ++i) {
        const QString &name = statement.paramNames[i];
        const Param *param = byName.value(name.toUpper());
        if (!param) {
            *error = ServiceError::make(ServiceError::Kind::BadParameter,
                                        QStringLiteral("missing parameter :%1").arg(name));
            return false;
        }
        QVariant value;
        QString problem;
        if (!parameterValue(name, param->value, statement.paramFields.value(i), &value, &problem)) {
            *error = ServiceError::make(ServiceError::Kind::BadParameter, problem);
            return false;
        }
        // Parameters with the same list number must stand next to each other. With paramLists -1,
        // 0, 0, -1 and the values 5, 7, 9, 2, the result is three entries: 5, "[7,9]" and 2.
        const int list = statement.paramLists.value(i, -1);
        if (list < 0) {
            values->append(value);
            continue;
        }
        listed.append(QJsonValue::fromVariant(value));
        // The next parameter belongs to another list or to none, so this array is complete. Past
        // the end the default of -1 closes a list that comes last.
        if (statement.paramLists.value(i + 1, -1) != list) {
            values->append(QString::fromUtf8(QJsonDocument(listed).toJson(QJsonDocument::Compact)));
            listed = QJsonArray();
        }
    }
    return true;
}

// Rows are added to those already in reply, so the caller passes an empty one.
void QueryRunner::readRows(QSqlQuery &query, const TableDef &table, OpenReply *reply)
{
    const QSqlRecord record = query.record();
    QVector<int> fieldColumns;
    QVector<FieldDef> defs;
    int rowIdColumn = -1;
    // defs and fieldColumns stay in step. If the hidden row id is column 1 of three, fieldColumns
    // becomes 0, 2 and the client sees two fields, while the id travels in rowIds, whose entry n
    // belongs to row n.
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (table.hasHiddenRowId() && sameName(name, table.hiddenRowId)) {
            rowIdColumn = i;
            continue;
        }
        const FieldDef *field = table.field(name);
        defs << (field ? *field : computedField(record.field(i)));
        fieldColumns << i;
    }
    reply->fields = defs;
    while (query.next()) {
        QVector<QVariant> row;
        row.reserve(fieldColumns.size());
        for (int c = 0; c < fieldColumns.size(); ++c)
            row << fromStorage(query.value(fieldColumns[c]), defs[c]);
        reply->rows << row;
        if (rowIdColumn >= 0)
            reply->rowIds << query.value(rowIdColumn).toLongLong();
    }
}

// Any expected kind other than Select goes to translateCommand(); execute() passes Delete. A
// command that cannot be translated is Refused, not a Database error, and together() treats the
// two differently.
bool QueryRunner::translate(const CommandRequest &request, StatementKind expected, Ready *ready,
                            ServiceError *error) const
{
    ready->table = providerTable(request.provider, error);
    if (!ready->table)
        return false;
    TranslatedStatement statement;
    QString problem;
    const StatementTranslator translator(m_database.backend(), *ready->table);
    const bool translated = expected == StatementKind::Select
                                ? translator.translateQuery(request.command, &statement, &problem)
                                : translator.translateCommand(request.command, &statement, &problem);
    if (!translated) {
        *error = ServiceError::make(ServiceError::Kind::Refused, problem);
        return false;
    }
    ready->sql = statement.sql;
    return bind(statement, request.params, &ready->values, error);
}

// encoded is filled only when the reply came from the cache or went into it. In other cases it is
// left as it was and the caller has to encode reply itself; with a null encoded the cache is not
// used at all.
bool QueryRunner::open(const CommandRequest &request, OpenReply *reply, ServiceError *error,
                       QByteArray *encoded)
{
    Ready ready;
    if (!translate(request, StatementKind::Select, &ready, error))
        return false;
    // The stamp is read before the rows, so rows kept under it are never older than it says.
    const bool kept =
        encoded && m_cache && m_cache->enabled() && ExamRowCache::holds(*ready.table, request.command);
    // The key is made from the translated SQL and the bound values, so two spellings of a command
    // that translate alike share one entry.
    const QByteArray key = kept ? ExamRowCache::key(*ready.table, ready.sql, ready.values) : QByteArray();
    qint64 stamp = 0;
    bool found = false;
    QString problem;
    const bool ok = m_database.read(
        [&](QSqlDatabase &db, QString *failure) {
            *reply = OpenReply();
            // Returning found covers both ways in: it is still false when the stamp could not be
            // read, which fails the read, and true when the cache had the reply.
            if (kept &&
                (!stampOf(db, &stamp, failure) || (found = m_cache->find(key, stamp, reply, encoded))))
                return found;
            // Should a write move the stamp from 7 to 8 after it was read, newer rows may be kept
            // under 7. The next reader sees 8, misses and reads again; the opposite order could
            // keep old rows under 8.
            PreparedQuery query = Database::prepare(db, ready.sql, failure);
            if (!query.isValid() || !query.exec(ready.values, failure))
                return false;
            readRows(*query, *ready.table, reply);
            return true;
        },
        &problem);
    if (!ok) {
        *error = databaseError(problem);
        return false;
    }
    // A reply just found is not stored again. Encoding waits until the database read is over.
    if (kept && !found) {
        *encoded = wire::encode(*reply);
        m_cache->keep(key, stamp, *reply, *encoded);
    }
    return true;
}

bool QueryRunner::stampOf(QSqlDatabase &db, qint64 *stamp, QString *problem) const
{
    // Outside together(), or inside that of another runner, every call reads the stamp afresh.
    if (t_together.runner != this)
        return ExamRowCache::readStamp(db, stamp, problem);
    // Rows kept at a stamp read earlier in the transaction are never older than it says.
    if (!t_together.read && !ExamRowCache::readStamp(db, &t_together.stamp, problem))
        return false;
    // Set only after a successful read, so a failed one leaves no stamp behind for the next
    // caller.
    t_together.read = true;
    *stamp = t_together.stamp;
    return true;
}

// reads must set error when it returns false, since the error's kind decides whether the whole
// database read fails or just ends with a refusal.
bool QueryRunner::together(const std::function<bool(ServiceError *)> &reads, ServiceError *error)
{
    bool done = false;
    QString problem;
    const bool ran = m_database.read(
        [&](QSqlDatabase &, QString *failure) {
            t_together = TogetherStamp{this};
            *error = ServiceError();
            done = reads(error);
            // Left in place, the stamp would be used by later calls of open() on this thread,
            // after the rows may have changed.
            t_together = TogetherStamp();
            // A refusal leaves the transaction as good as it was; a failure of the database does not.
            if (!done && error->kind == ServiceError::Kind::Database) {
                *failure = error->message;
                return false;
            }
            return true;
        },
        &problem);
    if (!ran) {
        *error = databaseError(problem);
        return false;
    }
    // False here means a refusal, and error still holds what reads put there.
    return done;
}

// The cache needs no word of this: a write to an exam table moves the stamp through the triggers.
bool QueryRunner::execute(const CommandRequest &request, ExecuteReply *reply, ServiceError *error)
{
    Ready ready;
    if (!translate(request, StatementKind::Delete, &ready, error))
        return false;
    QString problem;
    const WriteOutcome outcome = m_database.write(
        [&](QSqlDatabase &db, QString *failure) {
            PreparedQuery query = Database::prepare(db, ready.sql, failure);
            if (!query.isValid() || !query.exec(ready.values, failure))
                return WriteOutcome::Failed;
            reply->rowsAffected = query->numRowsAffected();
            return WriteOutcome::Commit;
        },
        &problem);
    // rowsAffected is filled before the commit, so it means something only when this returns true.
    if (outcome != WriteOutcome::Commit) {
        *error = databaseError(problem);
        return false;
    }
    return true;
}

} // namespace xumexam
