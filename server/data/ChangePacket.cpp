/*
 * Renames the fields of each change to the catalogue's spelling and stops at the first unknown or
 * repeated one.
 */
#include "ChangePacket.h"

#include "TableDef.h"

namespace xumexam::ChangePacket {

namespace {

bool matchValues(const TableDef &table, QVariantMap *values, QString *problem)
{
    // Built apart from *values, which is replaced only when every name has matched.
    QVariantMap matched;
    for (auto it = values->cbegin(); it != values->cend(); ++it) {
        const FieldDef *field = table.field(it.key());
        if (!field) {
            *problem = QStringLiteral("unknown field %1 of table %2").arg(it.key(), table.name);
            return false;
        }
        // The decoder lets no name through twice; a packet built in the server is held to it too.
        if (matched.contains(field->name)) {
            *problem = QStringLiteral("the field %1 is named twice in one change").arg(it.key());
            return false;
        }
        matched.insert(field->name, it.value());
    }
    *values = matched;
    return true;
}

} // namespace

// On false, changes before the failing one are already renamed and the rest are not, so the packet
// should not be used further.
bool matchFields(const TableDef &table, QVector<Change> *changes, QString *problem)
{
    for (Change &change : *changes) {
        if (!matchValues(table, &change.oldValues, problem) ||
            !matchValues(table, &change.newValues, problem))
            return false;
    }
    return true;
}

} // namespace xumexam::ChangePacket
