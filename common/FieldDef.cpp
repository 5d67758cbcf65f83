/*
 * Translates field types to wire names and back by searching one table, so both directions agree;
 * a new FieldType needs an entry there.
 */
#include "FieldDef.h"

#include <array>
#include <utility>

namespace xumexam {

namespace {
// Names used on the wire and in the documentation.
const std::array<std::pair<FieldType, const char *>, 10> kTypeNames = {{
    {FieldType::AutoInc, "autoinc"},
    {FieldType::Integer, "integer"},
    {FieldType::SmallInt, "smallint"},
    {FieldType::Float, "float"},
    {FieldType::Text, "text"},
    {FieldType::FixedText, "fixedtext"},
    {FieldType::AnsiText, "ansitext"},
    {FieldType::Memo, "memo"},
    {FieldType::DateTime, "datetime"},
    {FieldType::Blob, "blob"},
}};
} // namespace

QString fieldTypeName(FieldType type)
{
    for (const auto &entry : kTypeNames) {
        if (entry.first == type)
            return QString::fromLatin1(entry.second);
    }
    // A type without an entry gives a null string.
    return QString();
}

bool fieldTypeFromName(const QString &name, FieldType *type)
{
    for (const auto &entry : kTypeNames) {
        // The match is exact, so "Integer" is refused; *type is written only on success.
        if (name == QLatin1String(entry.second)) {
            *type = entry.first;
            return true;
        }
    }
    return false;
}

} // namespace xumexam
