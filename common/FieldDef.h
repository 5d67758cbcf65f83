#pragma once

#include <QString>

namespace xumexam {

// Kinds of column the data model knows. Widths apply to the text kinds only.
enum class FieldType
{
    AutoInc,   // integer assigned by the server, read-only on the client
    Integer,   // 32-bit integer
    SmallInt,  // 16-bit integer
    Float,     // double precision
    Text,      // Unicode text up to the width
    FixedText, // Unicode text, blank-padded to the width by the server
    AnsiText,  // 8-bit text up to the width
    Memo,      // text without width
    DateTime,  // wall-clock date and time, no time zone
    Blob       // bytes
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Integer;
    int width = 0;

    bool isText() const
    {
        return type == FieldType::Text || type == FieldType::FixedText || type == FieldType::AnsiText ||
               type == FieldType::Memo;
    }
    bool isInteger() const
    {
        return type == FieldType::AutoInc || type == FieldType::Integer || type == FieldType::SmallInt;
    }
    bool hasWidth() const { return width > 0 && isText(); }
};

QString fieldTypeName(FieldType type);
bool fieldTypeFromName(const QString &name, FieldType *type);

} // namespace xumexam
