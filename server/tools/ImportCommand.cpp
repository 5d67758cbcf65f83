/*
 * Turns a CSV file into inserts and updates of one table and applies them as a single batch. The
 * file is decoded, split into records and checked in full before the database is touched; then
 * each row's key is looked up inside the transaction to choose between insert and update. The
 * steps share one list of problems, and the commit happens only while that list is empty. Each
 * step relies on the one before it having succeeded.
 */
#include "ImportCommand.h"

#include "CommandOutput.h"
#include "ImportKind.h"
#include "ImportRows.h"
#include "InitCommand.h"
#include "SchemaBuilder.h"
#include "ServerSettings.h"
#include "StorageValue.h"
#include "TableDef.h"
#include "TextDecoder.h"
#include "TransactionWriter.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace xumexam {

namespace {

QString usage()
{
    return QStringLiteral(
               "usage: xumexam-server import KIND FILE [--encoding utf8|ansi] [--code-page CP950]; "
               "KIND is one of %1")
        .arg(ImportKind::names().join(QStringLiteral(", ")));
}

} // namespace

ImportCommand::ImportCommand(Database &database, ChangeResolver &resolver)
    : m_database(database), m_resolver(resolver)
{}

int ImportCommand::run(const ServerSettings &settings, CommandOutput &output)
{
    // Exactly the kind and the file must be given; a missing or extra argument prints the usage.
    if (settings.commandArguments.size() != 2)
        return output.fail(usage());
    const ImportKind *kind = ImportKind::find(settings.commandArguments[0]);
    if (!kind)
        return output.fail(
            QStringLiteral("unknown kind \"%1\"; %2").arg(settings.commandArguments[0], usage()));
    const QString path = settings.commandArguments[1];
    // The code page setting counts only with the encoding "ansi"; any other encoding value reads
    // the file as UTF-8.
    const QString codePage =
        settings.importEncoding == QLatin1String("ansi") ? settings.importCodePage : QStringLiteral("UTF-8");

    ImportRows reader(*kind);
    QVector<ImportRow> rows;
    QVector<Change> changes;
    QStringList problems;
    // The short circuit matters: write relies on rows and a key that passed every check, so it is
    // not called when reading fails.
    if (!readRows(path, codePage, reader, &rows, &problems) ||
        !write(*kind, reader, rows, output, &changes, &problems)) {
        // The messages so far name only a line or a cause, so the path is put before each one
        // here.
        for (QString &problem : problems)
            problem = path + QStringLiteral(": ") + problem;
        problems << QStringLiteral("nothing of %1 was imported").arg(path);
        return output.fail(problems);
    }
    // A change is either an insert or an update, so the updates are the rest: 5 changes with 2
    // inserts report 3 updated.
    int inserted = 0;
    for (const Change &change : changes)
        inserted += change.kind == ChangeKind::Insert ? 1 : 0;
    output.line(QStringLiteral("imported %1 into %2: %3 inserted, %4 updated")
                    .arg(path, kind->table->name)
                    .arg(inserted)
                    .arg(changes.size() - inserted));
    return 0;
}

// Stops at the first stage that fails, since each needs the whole result of the one before.
// Decoding and CSV errors give one message, while the reader's checks can add many.
bool ImportCommand::readRows(const QString &path, const QString &codePage, ImportRows &reader,
                             QVector<ImportRow> *rows, QStringList *problems) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problems << QStringLiteral("cannot read the file: %1").arg(file.errorString());
        return false;
    }
    QString text;
    QString error;
    if (!TextDecoder::decode(file.readAll(), codePage, &text, &error)) {
        *problems << error;
        return false;
    }
    QVector<CsvRecord> records;
    int errorLine = 0;
    if (!CsvReader::read(text, &records, &errorLine, &error)) {
        *problems << QStringLiteral("line %1: malformed line: %2").arg(errorLine).arg(error);
        return false;
    }
    return reader.read(records, rows, problems);
}

bool ImportCommand::write(const ImportKind &kind, const ImportRows &reader, const QVector<ImportRow> &rows,
                          CommandOutput &output, QVector<Change> *changes, QStringList *problems) const
{
    TransactionWriter writer(m_database, m_resolver);
    ApplyReply reply;
    QString error;
    // The schema step comes before begin, and both must succeed before changesFor queries the
    // tables through the writer's connection.
    if (!InitCommand(m_database).ensureSchema(output, &error) || !writer.begin(&error)) {
        *problems << error;
        return false;
    }
    // Any row left without a change has also left a problem, which ends the import here. Past this
    // point changes and rows therefore have equal length and order, and the index in a refusal can
    // be used to find the file's line.
    if (!changesFor(writer, kind, reader, rows, changes, problems))
        return false;
    if (!writer.apply(*kind.table, *changes, &reply, &error)) {
        *problems << error;
        return false;
    }
    // One change per row, in the file's order.
    for (const RowError &refused : reply.errors)
        *problems << QStringLiteral("line %1: %2").arg(rows[refused.change].line).arg(refused.message);
    // A successful apply can still carry refusals for single rows. One refusal is enough to skip
    // the commit, so the good rows are not kept either.
    if (problems->isEmpty() && !writer.commit(&error))
        *problems << error;
    return problems->isEmpty();
}

// Adds one change per row, or a problem in its place. Problems of single rows do not stop the
// loop, so one run reports them all; a failed query does, as the later lookups could not be relied
// on.
bool ImportCommand::changesFor(TransactionWriter &writer, const ImportKind &kind, const ImportRows &reader,
                               const QVector<ImportRow> &rows, QVector<Change> *changes,
                               QStringList *problems) const
{
    const TableDef &table = *kind.table;
    const QString rowIdColumn = table.rowIdColumn();
    for (const ImportRow &row : rows) {
        QVariantList ids;
        QString error;
        if (!storedRows(writer, kind, reader.key(), row.key, &ids, &error)) {
            *problems << error;
            return false;
        }
        // With several matches there is no telling which row the line means, so it is refused
        // rather than updating one or all of them.
        if (ids.size() > 1) {
            *problems << QStringLiteral("line %1: %2 stored rows of %3 have this %4; only one may")
                             .arg(row.line)
                             .arg(ids.size())
                             .arg(table.name, reader.key().join(QLatin1Char('+')));
            continue;
        }
        if (ids.isEmpty()) {
            // Only an insert needs the role column: a file without it can still update users who
            // are already stored.
            if (!kind.roleColumn.isEmpty() && !reader.hasColumn(kind.roleColumn)) {
                *problems << QStringLiteral("line %1: a new row needs the role column %2 (1 to 5)")
                                 .arg(row.line)
                                 .arg(kind.roleColumn);
                continue;
            }
            changes->append(Change{ChangeKind::Insert, -1, {}, row.values});
            continue;
        }
        // The new values hold just the columns named in the file; an empty cell among them is
        // present as null.
        Change change{ChangeKind::Modify, -1, {}, row.values};
        // The stored row is named in one of two ways: by number in rowId where the table's row id
        // is hidden, else by its id column among the old values.
        if (table.hasHiddenRowId())
            change.rowId = ids.first().toLongLong();
        else
            change.oldValues.insert(rowIdColumn, ids.first());
        changes->append(change);
    }
    return problems->isEmpty();
}

// Values must match key by position, and each key column must be a field of the table, which the
// header check has ensured. Null keys were refused earlier; in SQL, "= NULL" would match nothing
// and turn an update into an insert. Ids are appended, so the caller passes an empty list for each
// row.
bool ImportCommand::storedRows(TransactionWriter &writer, const ImportKind &kind, const QStringList &key,
                               const QVariantList &values, QVariantList *ids, QString *error) const
{
    const TableDef &table = *kind.table;
    QStringList terms;
    for (const QString &column : key)
        terms << SchemaBuilder::quoted(column) + QStringLiteral(" = ?");
    QSqlQuery query(writer.connection());
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(SchemaBuilder::quoted(table.rowIdColumn()), SchemaBuilder::quoted(table.name),
                           terms.join(QStringLiteral(" AND "))));
    // Each value is converted for its own column's field before binding, in the order of the
    // placeholders.
    for (int i = 0; i < key.size(); ++i)
        query.addBindValue(toStorage(values[i], *table.field(key[i])));
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next())
        ids->append(query.value(0));
    return true;
}

} // namespace xumexam
