/*
 * Turns CSV records into typed rows and collects a message for what is wrong with them. The header
 * comes first: it fixes which field each position holds and which columns form the key, and a bad
 * header ends the read because no line could be interpreted. The lines are then converted one by
 * one against that layout, and their keys compared with those already accepted. A reader serves
 * one file, since the columns are gathered without clearing earlier ones.
 */
#include "ImportRows.h"

#include "FieldValue.h"
#include "ImportKind.h"
#include "StorageValue.h"
#include "TableDef.h"

#include <QHash>

namespace xumexam {

namespace {

QString atLine(int line, const QString &message)
{
    return QStringLiteral("line %1: %2").arg(line).arg(message);
}

// A key as one hashable text; the separator cannot occur in a cell.
QString keyText(const QVariantList &key)
{
    QStringList parts;
    for (const QVariant &v : key)
        parts << v.toString();
    return parts.join(QChar(0));
}

QString columnList(const TableDef &table)
{
    QStringList all;
    for (const FieldDef &f : table.fields)
        all << f.name;
    return all.join(QStringLiteral(", "));
}

// Compared as text, so "01" or "1.0" is refused even though it is a number in range.
const QStringList kRoles = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                            QStringLiteral("4"), QStringLiteral("5")};

} // namespace

ImportRows::ImportRows(const ImportKind &kind) : m_kind(kind) {}

// Looks at the columns the file named, not at those of the table, so the answer is false before
// the header is read.
bool ImportRows::hasColumn(const QString &name) const
{
    for (const FieldDef *column : m_columns) {
        if (column->name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool ImportRows::read(const QVector<CsvRecord> &records, QVector<ImportRow> *rows, QStringList *problems)
{
    rows->clear();
    if (records.isEmpty()) {
        *problems << atLine(1, QStringLiteral("the file has no header row naming the columns"));
        return false;
    }
    if (!readHeader(records.first(), problems))
        return false;
    QHash<QString, int> firstLineOfKey;
    for (int i = 1; i < records.size(); ++i) {
        ImportRow row;
        // A bad line is skipped but the loop goes on, so one run lists the faults of the whole
        // file. Its key is not recorded either.
        if (!readRow(records[i], &row, problems))
            continue;
        const QString key = keyText(row.key);
        const auto seen = firstLineOfKey.constFind(key);
        if (seen != firstLineOfKey.constEnd()) {
            *problems << atLine(row.line, QStringLiteral("the key %1 was already given on line %2")
                                              .arg(m_key.join(QLatin1Char('+')))
                                              .arg(seen.value()));
            continue;
        }
        firstLineOfKey.insert(key, row.line);
        rows->append(row);
    }
    return problems->isEmpty();
}

bool ImportRows::readHeader(const CsvRecord &header, QStringList *problems)
{
    // The result depends on the problems added here, not on what the caller's list already held.
    const int before = int(problems->size());
    QStringList names;
    for (const QString &cell : header.fields) {
        const QString name = cell.trimmed();
        const FieldDef *field = m_kind.table->field(name);
        if (!field) {
            *problems << atLine(header.line, QStringLiteral("unknown column \"%1\"; %2 has the columns %3")
                                                 .arg(name, m_kind.table->name, columnList(*m_kind.table)));
            continue;
        }
        // Compared by the catalogue's spelling, so "UserID" and "userid" in one header count as
        // the same column.
        if (names.contains(field->name)) {
            *problems << atLine(header.line, QStringLiteral("the column %1 is named twice").arg(field->name));
            continue;
        }
        names << field->name;
        m_columns << field;
    }
    // The key can be chosen only now, as it depends on whether the file names the table's id. A
    // misspelt key column gives two messages: one as unknown, one as missing.
    m_key = m_kind.keyFor(names);
    for (const QString &keyColumn : m_key) {
        if (!names.contains(keyColumn, Qt::CaseInsensitive))
            *problems << atLine(header.line, QStringLiteral("the key column %1 is missing").arg(keyColumn));
    }
    return problems->size() == before;
}

QString ImportRows::valueProblem(const QString &text, const FieldDef &field, QVariant *value) const
{
    const QString cell = text.trimmed();
    // This comes before the test for an empty cell, so an empty role is an error where other
    // columns would take null.
    if (field.name == m_kind.roleColumn && !kRoles.contains(cell))
        return QStringLiteral("the role (%1) is \"%2\"; it must be 1 to 5").arg(field.name, cell);
    if (cell.isEmpty()) {
        *value = QVariant();
        return QString();
    }
    // Type first, width second: the width is checked on the converted value, so it needs a
    // conversion that worked.
    if (!toFieldValue(field, cell, value)) {
        return field.isInteger()
                   ? QStringLiteral("\"%1\" in column %2 is not a whole number").arg(cell, field.name)
                   : QStringLiteral("\"%1\" does not fit column %2").arg(cell, field.name);
    }
    return widthProblem(*value, field);
}

bool ImportRows::readRow(const CsvRecord &record, ImportRow *row, QStringList *problems) const
{
    // Cells are matched to columns by position alone, so a line with another count is refused
    // before a cell is read.
    if (record.fields.size() != m_columns.size()) {
        *problems << atLine(record.line, QStringLiteral("malformed line: %1 fields where the header has %2")
                                             .arg(record.fields.size())
                                             .arg(m_columns.size()));
        return false;
    }
    row->line = record.line;
    bool ok = true;
    for (int i = 0; i < m_columns.size(); ++i) {
        QVariant value;
        const QString problem = valueProblem(record.fields[i], *m_columns[i], &value);
        if (!problem.isEmpty()) {
            *problems << atLine(record.line, problem);
            // The loop goes on after a bad cell so that each bad cell of the line gets its own
            // message.
            ok = false;
        }
        row->values.insert(m_columns[i]->name, value);
    }
    for (const QString &keyColumn : m_key) {
        const QVariant value = row->values.value(m_kind.table->field(keyColumn)->name);
        // A key cell that failed above may also be null here; testing ok avoids calling it empty
        // as well. It also means that only the first empty key column of a line is reported.
        if (value.isNull() && ok) {
            *problems << atLine(record.line, QStringLiteral("the key column %1 is empty").arg(keyColumn));
            ok = false;
        }
        row->key << value;
    }
    return ok;
}

} // namespace xumexam
