#pragma once

#include <QString>

namespace xumexam {

struct Session;

// One event line per refused call (EventLog::refused): from which address, whose session,
// which statement and why. Parameter values are never written, so neither is a password.
class RefusalLog
{
public:
    void write(const QString &address, const Session &session, const QString &statement,
               const QString &reason);
};

} // namespace xumexam
