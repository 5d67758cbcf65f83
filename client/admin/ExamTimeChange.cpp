/*
 * Moves the current exam to another date and time after two confirmations and sends the change to
 * the server. The server's clock is read between the questions, so a failed read ends the change
 * before any row is edited. Saying no to either question leaves the row untouched.
 */
#include "ExamTimeChange.h"

#include "ClientModuleUnit1.h"
#include "ServerTime.h"
#include "text/Trim.h"

using namespace xumexam;

ExamTimeChange::Result ExamTimeChange::change(const QDate &date, const QTime &time, const Confirm &confirm)
{
    ClientDataSet &exam = *m_context.module.CDSXumexamid;
    if (!exam.isActive() || exam.isEmpty())
        return {Stopped, {}};
    if (!confirm(QStringLiteral("要修改 [試卷編號 %1 %2%3] 的考試時間嗎?")
                     .arg(exam.text(QStringLiteral("examid")), Trim(exam.text(QStringLiteral("coursename"))),
                          Trim(exam.text(QStringLiteral("examtype"))))))
        return {Stopped, {}};
    const Result failed{Failed, QStringLiteral("時間更改失敗!")};
    QDateTime now;
    QString failure;
    if (!ServerTime::read(m_context, &now, &failure))
        return failed;
    if (!confirm(QStringLiteral("你確定要更改該科考試時間?")))
        return {Stopped, {}};
    exam.edit();
    // isopen compares dates only: an exam moved to a later or even a past hour of the server's
    // today gets 1, one moved to tomorrow gets 0.
    if (!exam.setValue(QStringLiteral("examdate"), QDateTime(date, time)) ||
        !exam.setValue(QStringLiteral("isopen"), date == now.date() ? 1 : 0) || !exam.post()) {
        exam.cancel();
        return failed;
    }
    // A refused row goes through the module's update-error handling; nothing is thrown away here.
    if (exam.applyUpdates(0) != 0)
        return failed;
    return {Changed, {}};
}
