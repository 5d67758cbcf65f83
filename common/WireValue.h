#pragma once

#include <QCborValue>
#include <QDateTime>
#include <QVariant>

namespace xumexam {

// Field values on the wire: null, integer, double, text, bytes and date-time. Date-times are
// wall-clock values without a zone; on the wire they are tag-0 strings marked "Z" and read
// back as the same date and time in local time.
QCborValue toCbor(const QVariant &value);
QVariant fromCbor(const QCborValue &value);

// The same date and time with the local-time spec, whatever spec it came with.
QDateTime wallClock(const QDateTime &value);

} // namespace xumexam
