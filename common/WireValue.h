#pragma once

#include <QCborValue>
#include <QDateTime>
#include <QVariant>

namespace xumexam {

class CborWriter;

// Field values on the wire: null, integer, double, text, bytes and date-time. Date-times are
// wall-clock values without a zone; on the wire they are tag-0 strings marked "Z" and read
// back as the same date and time in local time.
QCborValue toCbor(const QVariant &value);
QVariant fromCbor(const QCborValue &value);
// The same encoding as toCbor, written in place for the cells of large replies.
void writeValue(CborWriter &writer, const QVariant &value);
// The value of a date-time's tag-0 text, as fromCbor reads it; null when it is none.
QVariant dateTimeFromCbor(const QString &text);

// The same date and time with the local-time spec, whatever spec it came with.
QDateTime wallClock(const QDateTime &value);

} // namespace xumexam
