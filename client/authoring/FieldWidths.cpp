/*
 * Compares typed texts with the column widths in the catalogue and reports the first that is too
 * long. An unknown table or column, or one without a width, is not checked, so a misspelt name
 * passes silently.
 */
#include "FieldWidths.h"

#include "Catalogue.h"

namespace FieldWidths {

QString overLong(const QString &table, const QVector<Entry> &entries)
{
    const xumexam::TableDef *def = xumexam::Catalogue::table(table);
    if (!def)
        return {};
    for (const Entry &entry : entries) {
        const int index = def->fieldIndex(entry.field);
        if (index < 0 || !def->fields.at(index).hasWidth())
            continue;
        const int width = def->fields.at(index).width;
        if (entry.text.size() > width)
            return QStringLiteral("「%1」最多 %2 字，目前 %3 字!")
                .arg(entry.caption)
                .arg(width)
                .arg(entry.text.size());
    }
    return {};
}

} // namespace FieldWidths
