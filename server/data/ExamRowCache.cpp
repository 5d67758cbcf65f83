/*
 * Keeps replies to queries on the exam tables in memory and decides when one may be served again.
 * Triggers in the database raise one counter, the stamp, with each write to those tables, and an
 * entry counts only while the stamp its caller has just read equals the one stored with it, so a
 * change of data needs no clearing here. install() has to come first; after that a caller asks
 * holds() about the query, reads the stamp before the rows, and goes through find() and keep(),
 * which share one cache behind a mutex.
 */
#include "ExamRowCache.h"

#include "Catalogue.h"
#include "Database.h"
#include "NameMatch.h"
#include "SqlTokenizer.h"

#include <QDataStream>
#include <QIODevice>
#include <QSqlError>
#include <QSqlQuery>

namespace xumexam {

namespace {

// Read by thousands during an exam, written by its author before it.
const char *const kExamTables[] = {"examitem", "examimage", "examfill", "examfillitem", "examans"};

const QString kStampTable = QStringLiteral("xumexamstamp");

bool isExamTable(const QString &name)
{
    for (const char *table : kExamTables) {
        if (sameName(name, QString::fromLatin1(table)))
            return true;
    }
    return false;
}

bool run(QSqlDatabase &db, const QString &sql, QString *problem)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    *problem = QStringLiteral("the exam stamp cannot be made: %1").arg(query.lastError().text());
    return false;
}

QStringList installStatements(Backend backend)
{
    // These can run at every start, because an existing row 1 stays with its stamp. If it went
    // back to 0, the count would pass old values again and could match entries another running
    // server still holds.
    QStringList sql{
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS \"%1\" (\"id\" integer PRIMARY KEY, \"stamp\" bigint NOT NULL)")
            .arg(kStampTable),
        QStringLiteral("INSERT INTO \"%1\" (\"id\", \"stamp\") VALUES (1, 0) ON CONFLICT DO NOTHING")
            .arg(kStampTable),
    };
    const QString bump =
        QStringLiteral("UPDATE \"%1\" SET \"stamp\" = \"stamp\" + 1 WHERE \"id\" = 1").arg(kStampTable);
    if (backend == Backend::Postgres) {
        // Two servers starting together must not replace the function under each other.
        sql.prepend(QStringLiteral("SELECT pg_advisory_xact_lock(730531)"));
        // The bump is part of the writer's transaction, so new rows and new stamp appear with the
        // same commit. It also means that two transactions writing exam tables wait for each other
        // on row 1.
        sql << QStringLiteral("CREATE OR REPLACE FUNCTION \"%1_bump\"() RETURNS trigger LANGUAGE plpgsql AS "
                              "$$ BEGIN %2; RETURN NULL; END $$")
                   .arg(kStampTable, bump);
        // Postgres allows TRUNCATE only on statement triggers. A statement that touches 30 rows
        // raises the stamp by one.
        for (const char *table : kExamTables)
            sql << QStringLiteral("CREATE OR REPLACE TRIGGER \"%1_%2\" AFTER INSERT OR UPDATE OR DELETE OR "
                                  "TRUNCATE ON \"%2\" FOR EACH STATEMENT EXECUTE FUNCTION \"%1_bump\"()")
                       .arg(kStampTable, QLatin1String(table));
        return sql;
    }
    // A SQLite trigger names one event and fires per row, so each table gets three, and 30
    // inserted rows raise the stamp by 30. That does no harm, as stamps are only compared for
    // equality.
    for (const char *table : kExamTables) {
        for (const char *event : {"INSERT", "UPDATE", "DELETE"})
            sql << QStringLiteral(
                       "CREATE TRIGGER IF NOT EXISTS \"%1_%2_%3\" AFTER %4 ON \"%2\" BEGIN %5; END")
                       .arg(kStampTable, QLatin1String(table), QString::fromLatin1(event).toLower(),
                            QLatin1String(event), bump);
    }
    return sql;
}

} // namespace

ExamRowCache::ExamRowCache(qint64 byteLimit) : m_byteLimit(byteLimit)
{
    // Costs are kept in KiB, so a limit of several GiB still fits the cache's int.
    m_entries.setMaxCost(qsizetype(qMax<qint64>(0, byteLimit / 1024)));
}

// The advisory lock at the head of the Postgres list lasts until the transaction ends, so the
// caller must hold one transaction around the whole call. The first statement that fails ends it,
// and undoing the earlier ones is left to the caller.
bool ExamRowCache::install(QSqlDatabase &db, Backend backend, QString *problem)
{
    for (const QString &sql : installStatements(backend)) {
        if (!run(db, sql, problem))
            return false;
    }
    return true;
}

bool ExamRowCache::readStamp(QSqlDatabase &db, qint64 *stamp, QString *problem)
{
    PreparedQuery query = Database::prepare(
        db, QStringLiteral("SELECT \"stamp\" FROM \"%1\" WHERE \"id\" = 1").arg(kStampTable), problem);
    if (!query.isValid() || !query.exec({}, problem))
        return false;
    if (!query->next()) {
        *problem = QStringLiteral("the exam stamp is missing");
        return false;
    }
    *stamp = query->value(0).toLongLong();
    return true;
}

bool ExamRowCache::holds(const TableDef &table, const QString &command)
{
    if (!isExamTable(table.name))
        return false;
    QVector<SqlToken> tokens;
    QString error;
    if (!SqlTokenizer(command).tokenize(&tokens, &error))
        return false;
    for (const SqlToken &token : tokens) {
        if (token.type != SqlToken::Type::Word && token.type != SqlToken::Type::BracketedName)
            continue;
        // A kept reply would repeat one shuffle for every later reader.
        if (sameName(token.text, QStringLiteral("NEWID")))
            return false;
        // A name counts wherever it stands, even as a column or alias, so a chance match merely
        // leaves the reply unkept. Names that are in neither catalogue pass.
        if ((Catalogue::table(token.text) || Catalogue::serverTable(token.text)) && !isExamTable(token.text))
            return false;
    }
    return true;
}

// The stream writes each string with its length, so neighbouring parts cannot run together: "ab",
// "c" and "a", "bc" give different keys.
QByteArray ExamRowCache::key(const TableDef &table, const QString &sql, const QVariantList &values)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << table.name << sql << values;
    return key;
}

bool ExamRowCache::find(const QByteArray &key, qint64 stamp, OpenReply *reply, QByteArray *encoded)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Looking an entry up also changes the cache's order of use, and an insert may delete the
    // entry, so both the lookup and the copying happen under the lock. An entry at another stamp
    // stays until it is replaced or pushed out.
    const Entry *entry = m_entries.object(key);
    if (!entry || entry->stamp != stamp)
        return false;
    *reply = entry->reply;
    *encoded = entry->encoded;
    return true;
}

void ExamRowCache::keep(const QByteArray &key, qint64 stamp, const OpenReply &reply,
                        const QByteArray &encoded)
{
    if (!enabled())
        return;
    // The rows and their encoding, about twice the encoded size.
    const qsizetype cost = qsizetype(1 + (2 * encoded.size() + key.size()) / 1024);
    std::lock_guard<std::mutex> hold(m_lock);
    // The cache owns the entry from here and deletes it at once if its cost is over the limit.
    // With 10000 encoded bytes and a key of 200, the cost is 1 + 20200 / 1024 = 20.
    m_entries.insert(key, new Entry{stamp, reply, encoded}, cost);
}

bool ExamRowCache::findPicture(qint64 id, qint64 stamp, QByteArray *bytes)
{
    OpenReply ignored;
    return find(QByteArray("picture ") + QByteArray::number(id), stamp, &ignored, bytes);
}

void ExamRowCache::keepPicture(qint64 id, qint64 stamp, const QByteArray &bytes)
{
    keep(QByteArray("picture ") + QByteArray::number(id), stamp, OpenReply(), bytes);
}

} // namespace xumexam
