/*
 * Looks up a table's fields by name and settles which column identifies a stored row: the hidden
 * number where the table has one, else the first key field.
 */
#include "TableDef.h"

#include "NameMatch.h"

namespace xumexam {

int TableDef::fieldIndex(const QString &fieldName) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (sameName(fields[i].name, fieldName))
            return i;
    }
    return -1;
}

const FieldDef *TableDef::field(const QString &fieldName) const
{
    const int i = fieldIndex(fieldName);
    return i < 0 ? nullptr : &fields[i];
}

QString TableDef::rowRead() const
{
    return QStringLiteral("select * from %1 where (%2 = :Q1)").arg(name, rowIdColumn());
}

QString TableDef::rowIdColumn() const
{
    if (hasHiddenRowId())
        return hiddenRowId;
    // value(0) gives an empty name for a table without a key, where indexing would be out of
    // range.
    return key.value(0);
}

QString TableDef::autoIncColumn() const
{
    if (hasHiddenRowId())
        return hiddenRowId;
    for (const FieldDef &f : fields) {
        if (f.type == FieldType::AutoInc)
            return f.name;
    }
    return QString();
}

} // namespace xumexam
