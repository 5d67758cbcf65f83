#include "FieldValue.h"

#include "DateTimeText.h"
#include "WireValue.h"

#include <cmath>

namespace xumexam {

namespace {

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

bool toFieldValue(const FieldDef &field, const QVariant &value, QVariant *out)
{
    *out = QVariant();
    if (isNull(value))
        return true;
    const bool isText = value.metaType().id() == QMetaType::QString;
    const QString text = isText ? value.toString().trimmed() : QString();
    if (isText && text.isEmpty() && !field.isText() && field.type != FieldType::Blob)
        return true;
    bool ok = true;
    switch (field.type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt:
        if (isText)
            *out = text.toLongLong(&ok);
        else if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float) {
            // A NaN or a number past qint64 has no integer to round to (the cast would be undefined).
            const double whole = std::nearbyint(value.toDouble(&ok));
            ok = ok && whole >= -0x1p63 && whole < 0x1p63;
            if (ok)
                *out = qint64(whole);
        } else
            *out = value.toLongLong(&ok);
        break;
    case FieldType::Float:
        *out = isText ? text.toDouble(&ok) : value.toDouble(&ok);
        break;
    case FieldType::Text:
    case FieldType::FixedText:
    case FieldType::AnsiText:
    case FieldType::Memo:
        *out = value.toString();
        break;
    case FieldType::DateTime: {
        const QDateTime dt = isText ? dateTimeFromText(text) : wallClock(value.toDateTime());
        ok = dt.isValid();
        *out = dt;
        break;
    }
    case FieldType::Blob:
        *out = value.toByteArray();
        break;
    }
    if (!ok)
        *out = QVariant();
    return ok;
}

} // namespace xumexam
