/*
 * Passes a refused call on to the event log, with an empty user id when the session is not open.
 */
#include "RefusalLog.h"

#include "EventLog.h"
#include "Session.h"

namespace xumexam {

void RefusalLog::write(const QString &address, const Session &session, const QString &statement,
                       const QString &reason)
{
    EventLog::refused(address, session.isOpen() ? session.userId : QString(), session.role, statement,
                      reason);
}

} // namespace xumexam
