/*
 * Stores the clock as an offset: a start one hour ahead gives 3600000 ms, added at each reading.
 */
#include "ServerClock.h"

#include "WireValue.h"

namespace xumexam {

ServerClock ServerClock::startingAt(const QDateTime &start)
{
    return ServerClock(QDateTime::currentDateTime().msecsTo(wallClock(start)));
}

QDateTime ServerClock::now() const
{
    return wallClock(QDateTime::currentDateTime().addMSecs(m_shiftMs));
}

} // namespace xumexam
