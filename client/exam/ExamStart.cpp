/*
 * Takes one reading of the server's clock and judges the whole start by it; a failed reading stops
 * rehearsals too. After that, the exam window is checked just for role 1 outside a rehearsal.
 */
#include "ExamStart.h"

#include "ClientModuleUnit1.h"
#include "ExamWindow.h"
#include "RehearsalExam.h"
#include "ServerTime.h"

ExamStart::Result ExamStart::start(bool rehearsal)
{
    TCM1 &module = m_context.module;
    QDateTime now;
    QString failure;
    if (!ServerTime::read(m_context, &now, &failure))
        return {ServerError, failure};
    // Has to come before the window check: a start equal to now is neither ahead nor late.
    if (module.Examid == RehearsalExam::Examid)
        module.Examdate = now;
    if (module.UserRole != 1 || rehearsal)
        return {OpenSession, {}};
    switch (ExamWindow::start(module.Examdate, now)) {
    case ExamWindow::Expired:
        return {Expired, QStringLiteral("時間已超過考試規定 30 分，目前已不能進行該科考試!")};
    case ExamWindow::NotYet:
        return {NotYet, {}};
    case ExamWindow::Open:
        break;
    }
    return {OpenSession, {}};
}
