/*
 * Converts field values between QVariant and CBOR, either as a QCborValue or straight into a
 * CborWriter. Both writing functions choose the encoding by the variant's meta type, so a change
 * to one switch needs the same change in the other. Reading yields only qint64, double, text,
 * bytes, date-time or null, so narrower source types do not survive a round trip.
 */
#include "WireValue.h"

#include "CborWriter.h"

namespace xumexam {

QDateTime wallClock(const QDateTime &value)
{
    // Making a local time takes a lock the whole process shares: a value already local is kept.
    if (!value.isValid() || value.timeSpec() == Qt::LocalTime)
        return value;
    // Copies the clock reading without converting it: 09:30 UTC becomes 09:30 local.
    return QDateTime(value.date(), value.time());
}

QCborValue toCbor(const QVariant &value)
{
    // A variant with a type but no value is null too, and loses that type on the wire.
    if (!value.isValid() || value.isNull())
        return QCborValue(QCborValue::Null);
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QCborValue(qint64(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QCborValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QCborValue(value.toDouble());
    case QMetaType::QByteArray:
        return QCborValue(value.toByteArray());
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime dt = value.toDateTime();
        // Relabels the digits as UTC instead of converting, so a local 14:30 leaves as 14:30Z
        // whatever the sender's zone. A QDate gets a time here and reads back as a date-time.
        return QCborValue(QDateTime(dt.date(), dt.time(), Qt::UTC));
    }
    default:
        return QCborValue(value.toString());
    }
}

void writeValue(CborWriter &writer, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        writer.null();
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        writer.integer(value.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        writer.integer(value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        writer.real(value.toDouble());
        return;
    case QMetaType::QByteArray:
        writer.bytes(value.toByteArray());
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime dt = value.toDateTime();
        // The tag applies to the item written next, so the text must follow at once.
        writer.tag(0);
        writer.text(QDateTime(dt.date(), dt.time(), Qt::UTC).toString(Qt::ISODateWithMs));
        return;
    }
    case QMetaType::QString:
        // The case guarantees a QString inside, so it is read in place without a conversion.
        writer.text(*static_cast<const QString *>(value.constData()));
        return;
    default:
        writer.text(value.toString());
    }
}

QVariant dateTimeFromCbor(const QString &text)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return QVariant();
    // An explicit offset is resolved before the zone is dropped: 10:00+02:00 gives 08:00.
    const QDateTime utc = parsed.toUTC();
    return QVariant(QDateTime(utc.date(), utc.time()));
}

QVariant fromCbor(const QCborValue &value)
{
    switch (value.type()) {
    case QCborValue::Integer:
        return QVariant(value.toInteger());
    case QCborValue::Double:
        return QVariant(value.toDouble());
    case QCborValue::String:
        return QVariant(value.toString());
    case QCborValue::ByteArray:
        return QVariant(value.toByteArray());
    case QCborValue::DateTime: {
        const QDateTime utc = value.toDateTime().toUTC();
        return QVariant(QDateTime(utc.date(), utc.time()));
    }
    case QCborValue::True:
        return QVariant(qint64(1));
    case QCborValue::False:
        return QVariant(qint64(0));
    // Arrays, maps and other unlisted types become indistinguishable from null.
    default:
        return QVariant();
    }
}

} // namespace xumexam
