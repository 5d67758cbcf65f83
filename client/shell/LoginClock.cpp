/*
 * Keeps the login form's clock running between server readings by counting ticks.
 */
#include "LoginClock.h"

void LoginClock::setTime(const QTime &time)
{
    m_hour = quint16(time.hour());
    m_minute = quint16(time.minute());
    m_second = quint16(time.second());
}

void LoginClock::tick()
{
    // Carries run from seconds upwards, so 23:59:59 becomes 0:0:0 in one call.
    if (++m_second > 59) {
        m_second = 0;
        ++m_minute;
    }
    if (m_minute > 59) {
        m_minute = 0;
        ++m_hour;
    }
    if (m_hour > 23)
        m_hour = 0;
}

QString LoginClock::text() const
{
    return QStringLiteral("伺服器時間: %1 時 : %2 分 %3 秒").arg(m_hour).arg(m_minute).arg(m_second);
}
