/*
 * Prepares a candidate's attempt in a fixed order: connect, read the server's clock, work out the
 * elapsed time, prefetch, then open the click log and backups. A failure to connect or read the
 * clock ends it with the elapsed time at its default.
 */
#include "AttemptStart.h"

#include "AnswerBackup.h"
#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "PaperParts.h"
#include "SessionOpening.h"
#include "statements/ExamStatements.h"
#include "TServerMethods1Client.h"
#include "workstation/Workstation.h"

AttemptStart::Result AttemptStart::begin(bool rehearsal)
{
    TCM1 &module = m_context.module;
    Result result;
    // Other users get Started with the default elapsed time, and no records are opened.
    if (module.UserRole != 1)
        return result;
    if (!module.SQLConnection1->setConnected(true))
        return {ServerError, module.SQLConnection1->lastError(), {}};
    xumexam::TServerMethods1Client methods(module.SQLConnection1);
    bool ok = false;
    const QDateTime now = methods.GetServerTime(m_context.workstation.currentDateTime(), &ok);
    if (!ok)
        return {ServerError, methods.lastError(), {}};
    const QDateTime start = module.CDSXumexamid->value(QStringLiteral("examdate")).toDateTime();
    // A rehearsal keeps the default elapsed time, though the server's clock must still have
    // answered.
    if (!rehearsal)
        result.elapsed = ExamElapsed::since(start, now);
    SessionOpening::prefetch(m_context);

    // The elapsed time is already set and stays in the result even when opening the records fails.
    result.message = openRecords();
    if (!result.message.isEmpty())
        result.step = ServerError;
    return result;
}

QString AttemptStart::openRecords()
{
    TCM1 &module = m_context.module;
    const QVariantList candidate = {module.Examid, module.UserID};
    QString failure;
    if (!DataSetSteps::openWith(*module.CDSExamClick,
                                QLatin1String(xumexam::statements::ExamClickOfCandidate), candidate,
                                &failure))
        return failure;
    module.Clicktime = m_context.workstation.tickCount();

    const PaperParts parts = PaperParts::ofSession(module);
    if (!AnswerBackup(m_context).open(parts.choice, parts.fill, parts.essay, &failure))
        return failure;
    return {};
}
