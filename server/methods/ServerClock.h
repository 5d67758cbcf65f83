#pragma once

#include <QDateTime>

namespace xumexam {

// The server's clock: the machine's wall clock moved by a fixed shift, so an installation can
// correct it and tests can pin it.
class ServerClock
{
public:
    explicit ServerClock(qint64 shiftMs = 0) : m_shiftMs(shiftMs) {}

    // A shift that makes the clock read start now.
    static ServerClock startingAt(const QDateTime &start);

    QDateTime now() const;
    qint64 shiftMs() const { return m_shiftMs; }

private:
    qint64 m_shiftMs;
};

} // namespace xumexam
