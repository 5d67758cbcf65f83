#pragma once

#include <QString>
#include <QTime>

// The server's time of day as the login form shows it: set from the server, then moved on one
// second per tick without asking the server again.
class LoginClock
{
public:
    void setTime(const QTime &time);
    // One second on: 59 seconds roll into the next minute, 60 minutes into the next hour, hour 24 is 0.
    void tick();
    // "伺服器時間: 9 時 : 5 分 7 秒", numbers without leading zeros.
    QString text() const;

    quint16 hour() const { return m_hour; }
    quint16 minute() const { return m_minute; }
    quint16 second() const { return m_second; }

private:
    quint16 m_hour = 0;
    quint16 m_minute = 0;
    quint16 m_second = 0;
};
