#pragma once

#include "FieldDef.h"

#include <QStringList>
#include <QVector>

namespace xumexam {

// One table of the data model: the client's fields in order, its key, and the server-only
// ascending number that tells rows apart where the client has no key.
struct TableDef
{
    QString name;
    QVector<FieldDef> fields;
    QStringList key;
    QString hiddenRowId;
    QVector<QStringList> indexes;

    int fieldIndex(const QString &fieldName) const;
    const FieldDef *field(const QString &fieldName) const;
    bool hasHiddenRowId() const { return !hiddenRowId.isEmpty(); }
    // The column that identifies one stored row: the hidden number, else the single key field.
    QString rowIdColumn() const;
    // One stored row read by that column: what the update-error dialog shows of a refused row.
    QString rowRead() const;
    // The column the server assigns on insert, if any.
    QString autoIncColumn() const;
};

} // namespace xumexam
