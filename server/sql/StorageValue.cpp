#include "StorageValue.h"

#include "FieldValue.h"
#include "WireValue.h"

#include <QDateTime>

namespace xumexam {

namespace {
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
}

QVariant toStorage(const QVariant &value, const FieldDef &field)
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
        return QVariant(value.toString().leftJustified(field.width, QLatin1Char(' ')));
    case FieldType::Text:
    case FieldType::AnsiText:
    case FieldType::Memo:
        return QVariant(value.toString());
    case FieldType::DateTime:
        if (value.metaType().id() == QMetaType::QString)
            return value;
        return QVariant(wallClock(value.toDateTime()).toString(kDateTimeFormat));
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
    case FieldType::Text:
    case FieldType::FixedText:
    case FieldType::AnsiText:
    case FieldType::Memo:
        return QVariant(value.toString());
    case FieldType::DateTime: {
        if (value.metaType().id() == QMetaType::QDateTime)
            return QVariant(wallClock(value.toDateTime()));
        const QString s = value.toString();
        QDateTime dt = QDateTime::fromString(s, kDateTimeFormat);
        if (!dt.isValid())
            dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        return dt.isValid() ? QVariant(wallClock(dt)) : QVariant();
    }
    case FieldType::Blob:
        return QVariant(value.toByteArray());
    }
    return value;
}

QString widthProblem(const QVariant &value, const FieldDef &field)
{
    if (!field.hasWidth() || value.isNull())
        return QString();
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
    if (!field) {
        const bool isDateTime = value.metaType().id() == QMetaType::QDateTime;
        *out = isDateTime ? QVariant(wallClock(value.toDateTime()).toString(kDateTimeFormat)) : value;
        return true;
    }
    QVariant typed;
    if (!toFieldValue(*field, value, &typed)) {
        *error = QStringLiteral("parameter %1 (\"%2\") does not fit column %3")
                     .arg(name, value.toString(), field->name);
        return false;
    }
    // Stored form for date-times; text stays unpadded so LIKE patterns keep their meaning.
    *out = field->type == FieldType::DateTime ? toStorage(typed, *field) : typed;
    return true;
}

} // namespace xumexam
