#include "ExamClock.h"

namespace {

qint64 wholeMinutes(const QDateTime &start, const QDateTime &now)
{
    return start.secsTo(now) / 60;
}

} // namespace

ExamClock ExamClock::since(const QDateTime &start, const QDateTime &now)
{
    const qint64 seconds = qMax<qint64>(0, start.secsTo(now));
    return ExamClock(int(qMin<qint64>(seconds / 60, 0xffff)), int(seconds % 60));
}

ExamClock::Tick ExamClock::tick(int duration, bool checkShown)
{
    if (++m_seconds == 60) {
        m_seconds = 0;
        ++m_minutes;
    }
    Tick tick;
    // Once per attempt, at the first minute ending in 3 or 8.
    tick.checkClock = !checkShown && m_minutes % 5 == 3 && (m_seconds == 30 || m_seconds == 51);
    tick.lastMinute = duration - int(m_minutes) <= 1;
    tick.essayFileDue = m_seconds == 40;
    tick.timeUp = int(m_minutes) >= duration;
    return tick;
}

bool ExamClock::agreesWith(const QDateTime &start, const QDateTime &serverNow) const
{
    return wholeMinutes(start, serverNow) == qint64(m_minutes);
}

QString ExamClock::elapsedText() const
{
    return QString::number(m_minutes) + QStringLiteral(" 分 : ") + QString::number(m_seconds) +
           QStringLiteral(" 秒");
}
