/*
 * Turns the time between restart and leave into one row of the click data set. The module's
 * Clicktime carries the start between the two calls, so restart has to run when an item is shown
 * and leave before the next restart overwrites it.
 */
#include "ClickLog.h"

#include "ClientModuleUnit1.h"
#include "workstation/Workstation.h"

using namespace xumexam;

namespace {

// In milliseconds, with both bounds excluded: a stay of exactly 6000 or 180000 adds no row.
constexpr qint64 kShortestStay = 6000;
constexpr qint64 kLongestStay = 180000;

} // namespace

qint64 ClickLog::stay(quint32 entered, quint32 now)
{
    // Both counts are widened before the subtraction: entered 4294960000 and now 10000 give
    // -4294950000, which leave drops, while 32-bit arithmetic would give a loggable 17296.
    return qint64(now) - qint64(entered);
}

bool ClickLog::leave(int itemId, const QString &key, const QString &answer)
{
    TCM1 &module = m_context.module;
    if (module.UserRole != 1)
        return false;
    const qint64 spent = stay(module.Clicktime, m_context.workstation.tickCount());
    if (spent <= kShortestStay || spent >= kLongestStay)
        return false;
    ClientDataSet &log = *module.CDSExamClick;
    // Errors are of no concern to the candidate: a row that cannot be kept is left out.
    if (!log.isActive())
        return false;
    log.insert();
    log.setValue(QStringLiteral("userid"), module.UserID);
    log.setValue(QStringLiteral("username"), module.UserName);
    log.setValue(QStringLiteral("clicktime"), spent);
    log.setValue(QStringLiteral("examtime"), m_context.workstation.currentDateTime());
    log.setValue(QStringLiteral("id"), itemId);
    log.setValue(QStringLiteral("Examid"), module.Examid);
    log.setValue(QStringLiteral("Ans"), key);
    log.setValue(QStringLiteral("SAns"), answer);
    return log.post();
}

void ClickLog::restart()
{
    m_context.module.Clicktime = m_context.workstation.tickCount();
}
