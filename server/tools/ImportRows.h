#pragma once

#include "CsvReader.h"

#include <QVariantMap>

namespace xumexam {

struct FieldDef;
struct ImportKind;

// One line of an import file as values of its table.
struct ImportRow
{
    int line = 0;
    QVariantMap values; // by the catalogue's field names; an empty cell is null
    QVariantList key;   // the values of the key columns, in the key's order
};

// Checks the records of an import file against its kind: a header row naming fields of the
// table (in any case) that holds the key; on every line as many fields as the header, values
// of each field's type and within its width, a key not given on an earlier line and, where
// the kind has one, a role from 1 to 5.
class ImportRows
{
public:
    explicit ImportRows(const ImportKind &kind);

    // False with one "line N: ..." message per bad line; rows then hold nothing usable.
    bool read(const QVector<CsvRecord> &records, QVector<ImportRow> *rows, QStringList *problems);

    // The columns that find a line's stored row, valid after read.
    const QStringList &key() const { return m_key; }
    bool hasColumn(const QString &name) const;

private:
    bool readHeader(const CsvRecord &header, QStringList *problems);
    bool readRow(const CsvRecord &record, ImportRow *row, QStringList *problems) const;
    QString valueProblem(const QString &text, const FieldDef &field, QVariant *value) const;

    const ImportKind &m_kind;
    QVector<const FieldDef *> m_columns;
    QStringList m_key;
};

} // namespace xumexam
