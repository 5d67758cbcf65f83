/*
 * Converts a variant to the representation its field type uses, and takes the blank padding off
 * fixed text or puts it back. toFieldValue clears its output first, settles null and blank input,
 * then converts by type. The two padding functions share isPaddedText, so they act on the same
 * values.
 */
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

bool isPaddedText(const FieldDef &field, const QVariant &value)
{
    return field.type == FieldType::FixedText && value.metaType().id() == QMetaType::QString;
}

qsizetype characterCount(const QString &text)
{
    // A surrogate pair counts once, by its high half: "A" and one emoji have size 3 but count 2.
    qsizetype count = 0;
    for (const QChar c : text)
        count += c.isLowSurrogate() ? 0 : 1;
    return count;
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
        // Text must be a whole number, so "5.7" fails, while the double 5.7 is rounded to 6.
        if (isText)
            *out = text.toLongLong(&ok);
        else if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float) {
            // A NaN or a number past qint64 has no integer to round to (the cast would be undefined).
            const double whole = std::nearbyint(value.toDouble(&ok));
            // -2^63 fits in qint64 but 2^63 does not, hence >= and <. A NaN fails both tests.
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
    // A failed conversion may have left 0 or an invalid date-time in *out.
    if (!ok)
        *out = QVariant();
    return ok;
}

QVariant withoutPadding(const FieldDef &field, const QVariant &value)
{
    if (!isPaddedText(field, value))
        return value;
    const QString text = value.toString();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return end == text.size() ? value : QVariant(text.left(end));
}

QVariant withPadding(const FieldDef &field, const QVariant &value)
{
    if (!isPaddedText(field, value))
        return value;
    const QString text = value.toString();
    // With width 5, "AB" gets three blanks; text at or over the width stays as it is.
    const qsizetype missing = field.width - characterCount(text);
    return missing <= 0 ? value : QVariant(text + QString(missing, QLatin1Char(' ')));
}

} // namespace xumexam
