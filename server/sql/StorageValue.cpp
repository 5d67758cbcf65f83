/*
 * Converts values between the client's types and the forms the database holds, and refuses those
 * that do not fit. storedValue runs a fixed chain: NUL check, conversion to the field's type with
 * a range check, width check, then toStorage. parameterValue shares the first two steps but leaves
 * out width and padding. toStorage and fromStorage mirror each other by field type and check
 * nothing themselves, so a value to be written must pass through storedValue first. On refusal the
 * message is set and the output is left untouched.
 */
#include "StorageValue.h"

#include "FieldValue.h"
#include "WireValue.h"

#include <cmath>
#include <limits>
#include <QDateTime>

namespace xumexam {

namespace {

// Used for parsing in fromStorage, so it must stay in step with the text that storedDateTime
// builds.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// Written from the date and the time as they are, which is the wall clock: building a local
// date-time again would ask the system's time zone each time.
QString storedDateTime(const QDateTime &value)
{
    return value.date().toString(u"yyyy-MM-dd") + QLatin1Char(' ') + value.time().toString(u"HH:mm:ss.zzz");
}

// Looks only at values that are strings; a byte array passes whatever it contains.
bool holdsNul(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QString && value.toString().contains(QChar(0));
}

bool inRange(const FieldDef &field, const QVariant &typed)
{
    if (typed.isNull())
        return true;
    // Refuses infinity and NaN.
    if (field.type == FieldType::Float)
        return std::isfinite(typed.toDouble());
    if (!field.isInteger())
        return true;
    // Compared as 64 bits, so 40000 for a SmallInt is seen as 40000 and refused (the limit is
    // 32767) instead of wrapping to a negative number.
    const qint64 n = typed.toLongLong();
    if (field.type == FieldType::SmallInt)
        return n >= std::numeric_limits<qint16>::min() && n <= std::numeric_limits<qint16>::max();
    return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
}

// The value in the field's type, or false when it is not one.
bool typedValue(const FieldDef &field, const QVariant &value, QVariant *typed)
{
    // The order matters: inRange reads what toFieldValue has just put into typed.
    return toFieldValue(field, value, typed) && inRange(field, *typed);
}

} // namespace

QVariant toStorage(const QVariant &value, const FieldDef &field)
{
    // A null of whatever type becomes an invalid QVariant, so a null is never turned into 0 or
    // empty text by the conversions below.
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (field.type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt:
        return QVariant(value.toLongLong());
    case FieldType::Float:
        return QVariant(value.toDouble());
    case FieldType::FixedText:
        return withPadding(field, QVariant(value.toString()));
    case FieldType::Text:
    case FieldType::AnsiText:
    case FieldType::Memo:
        return QVariant(value.toString());
    case FieldType::DateTime:
        // Text is taken to be in stored form already and passes unparsed.
        if (value.metaType().id() == QMetaType::QString)
            return value;
        return QVariant(storedDateTime(value.toDateTime()));
    case FieldType::Blob:
        return QVariant(value.toByteArray());
    }
    return value;
}

QVariant fromStorage(const QVariant &value, const FieldDef &field)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (field.type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt:
        return QVariant(value.toLongLong());
    case FieldType::Float:
        return QVariant(value.toDouble());
    case FieldType::FixedText:
        return withoutPadding(field, QVariant(value.toString()));
    case FieldType::Text:
    case FieldType::AnsiText:
    case FieldType::Memo:
        return QVariant(value.toString());
    case FieldType::DateTime: {
        // The value may arrive as a date-time or as text; both end in wallClock.
        if (value.metaType().id() == QMetaType::QDateTime)
            return QVariant(wallClock(value.toDateTime()));
        const QString s = value.toString();
        QDateTime dt = QDateTime::fromString(s, kDateTimeFormat);
        // Text in another layout, such as 2024-05-01T08:30:00, fails the stored format and is read
        // as ISO.
        if (!dt.isValid())
            dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        // Text that neither format can read comes back as null, with no error.
        return dt.isValid() ? QVariant(wallClock(dt)) : QVariant();
    }
    case FieldType::Blob:
        return QVariant(value.toByteArray());
    }
    return value;
}

bool storedValue(const QVariant &value, const FieldDef &field, QVariant *out, QString *problem)
{
    QVariant typed;
    if (holdsNul(value) && field.type != FieldType::Blob) {
        *problem = QStringLiteral("value of field %1 holds a NUL character").arg(field.name);
        return false;
    }
    if (!typedValue(field, value, &typed)) {
        *problem = QStringLiteral("value \"%1\" does not fit field %2 (%3)")
                       .arg(value.toString(), field.name, fieldTypeName(field.type));
        return false;
    }
    *problem = widthProblem(typed, field);
    // The assignment above also clears an earlier message when the value fits. Width is measured
    // before toStorage pads the text.
    if (!problem->isEmpty())
        return false;
    *out = toStorage(typed, field);
    return true;
}

QString widthProblem(const QVariant &value, const FieldDef &field)
{
    if (!field.hasWidth() || value.isNull())
        return QString();
    // Counts code points, not UTF-16 units: two letters and one character above U+FFFF are 4 units
    // but length 3, and so fit a width of 3.
    const int length = int(value.toString().toUcs4().size());
    if (length <= field.width)
        return QString();
    return QStringLiteral("value of field %1 is %2 characters long, more than its width of %3")
        .arg(field.name)
        .arg(length)
        .arg(field.width);
}

bool parameterValue(const QString &name, const QVariant &value, const FieldDef *field, QVariant *out,
                    QString *error)
{
    if (holdsNul(value)) {
        *error = QStringLiteral("parameter %1 holds a NUL character").arg(name);
        return false;
    }
    // Without a column there is no type to convert to, so only date-times change, to match their
    // stored text.
    if (!field) {
        const bool isDateTime = value.metaType().id() == QMetaType::QDateTime;
        *out = isDateTime ? QVariant(storedDateTime(value.toDateTime())) : value;
        return true;
    }
    QVariant typed;
    if (!typedValue(*field, value, &typed)) {
        *error = QStringLiteral("parameter %1 (\"%2\") does not fit column %3")
                     .arg(name, value.toString(), field->name);
        return false;
    }
    // Stored form for date-times; text stays unpadded so LIKE patterns keep their meaning.
    *out = field->type == FieldType::DateTime ? toStorage(typed, *field) : typed;
    return true;
}

} // namespace xumexam
