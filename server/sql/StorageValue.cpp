#include "StorageValue.h"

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
    const int type = value.metaType().id();
    if (!value.isValid() || value.isNull()) {
        *out = QVariant();
        return true;
    }
    if (!field) {
        *out = (type == QMetaType::QDateTime)
                   ? QVariant(wallClock(value.toDateTime()).toString(kDateTimeFormat))
                   : value;
        return true;
    }
    const bool isString = type == QMetaType::QString;
    bool ok = true;
    switch (field->type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt:
        if (isString) {
            *out = QVariant(value.toString().trimmed().toLongLong(&ok));
        } else if (type == QMetaType::Double) {
            const double d = value.toDouble();
            *out = (d == double(qint64(d))) ? QVariant(qint64(d)) : value;
        } else {
            *out = QVariant(value.toLongLong(&ok));
        }
        break;
    case FieldType::Float:
        *out = QVariant(isString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok));
        break;
    case FieldType::Text:
    case FieldType::FixedText:
    case FieldType::AnsiText:
    case FieldType::Memo:
        *out = type == QMetaType::QDateTime
                   ? QVariant(wallClock(value.toDateTime()).toString(kDateTimeFormat))
                   : QVariant(value.toString());
        break;
    case FieldType::DateTime:
        if (isString) {
            *out = toStorage(fromStorage(value, *field), *field);
            ok = out->isValid();
        } else {
            *out = toStorage(value, *field);
        }
        break;
    case FieldType::Blob:
        *out = QVariant(value.toByteArray());
        break;
    }
    if (!ok) {
        *error = QStringLiteral("parameter %1 (\"%2\") does not fit column %3")
                     .arg(name, value.toString(), field->name);
        return false;
    }
    return true;
}

} // namespace xumexam
