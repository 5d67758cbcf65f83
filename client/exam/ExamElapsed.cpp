#include "ExamElapsed.h"

#include <algorithm>

namespace {

quint16 capped(qint64 value)
{
    return quint16(std::min<qint64>(value, 0xFFFF));
}

// Both are wall-clock times; compared as such, no zone or daylight saving comes between them.
QDateTime wallClock(const QDateTime &value)
{
    return QDateTime(value.date(), value.time(), Qt::UTC);
}

} // namespace

ExamElapsed ExamElapsed::since(const QDateTime &start, const QDateTime &now)
{
    const qint64 ms = std::max<qint64>(0, wallClock(start).msecsTo(wallClock(now)));
    ExamElapsed elapsed;
    elapsed.ExamHour = capped(ms / 3600000);
    elapsed.ExamMin = capped(ms / 60000);
    elapsed.ExamSec = quint16(ms / 1000 % 60);
    elapsed.ExamMinSec = quint16(ms % 1000);
    return elapsed;
}
