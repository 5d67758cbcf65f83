#include "FieldValue.h"

#include "WireValue.h"

#include <cmath>
#include <QDateTime>

namespace xumexam {

namespace {

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

QDateTime readDateTime(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QString)
        return wallClock(value.toDateTime());
    const QString text = value.toString().trimmed();
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy/M/d H:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy/M/d"));
    return wallClock(dt);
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
        else if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float)
            *out = qint64(std::nearbyint(value.toDouble(&ok)));
        else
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
        const QDateTime dt = readDateTime(value);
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
