#include "Consent.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "ExamWindow.h"
#include "PaperPoints.h"
#include "ServerTime.h"
#include "statements/ExamStatements.h"

#include <QRandomGenerator>

using namespace xumexam;

namespace {

Consent::Result result(Consent::Step step, const QString &message = {}, int countdownSeconds = 0)
{
    Consent::Result result;
    result.step = step;
    result.message = message;
    result.countdownSeconds = countdownSeconds;
    return result;
}

} // namespace

bool Consent::isTimed(bool rehearsal) const
{
    return m_context.module.UserRole == 1 && !rehearsal;
}

Consent::Result Consent::checkWindow(bool rehearsal)
{
    QString failure;
    if (!ServerTime::read(m_context, &ExamServerTime, &failure))
        return result(Refused, QStringLiteral("取得伺服器時間發生錯誤!請重新點選下載試題!"));
    // Reset before the untimed return, so that agreeing again, or switching to a rehearsal, does
    // not inherit a Countdown or StartAtOnce from an earlier call.
    m_start = AwaitStart;
    m_countdownSeconds = 0;
    if (!isTimed(rehearsal))
        return result(Allowed);
    const ExamWindow::Consent window = ExamWindow::consent(m_context.module.Examdate, ExamServerTime);
    switch (window.verdict) {
    case ExamWindow::Consent::TooEarly:
        return result(Refused, QStringLiteral("考試前 10 分鐘未到，目前不能下載試題!"));
    case ExamWindow::Consent::TooLate:
        return result(Refused, QStringLiteral("目前尚不能下載試題!"));
    case ExamWindow::Consent::Countdown:
        m_start = Countdown;
        m_countdownSeconds = window.countdownSeconds;
        break;
    case ExamWindow::Consent::StartAtOnce:
        m_start = StartAtOnce;
        break;
    }
    // Allowed says only that the download may follow; the kind of start waits in m_start until
    // recordEntry returns it.
    return result(Allowed);
}

Consent::Result Consent::downloadPaper(const PaperDownload::Progress &progress)
{
    TCM1 &module = m_context.module;
    // Set from the exam items before the pictures are fetched, so the total is in place even when
    // the download fails.
    module.ChoiceScore = PaperPoints::choiceTotal(*module.CDSExamitem);
    if (!m_download.download(progress))
        return result(DownloadFailed, QStringLiteral("請重新下載試卷!"));
    return result(Downloaded);
}

Consent::Result Consent::recordEntry(bool rehearsal)
{
    if (isTimed(rehearsal)) {
        TCM1 &module = m_context.module;
        ClientDataSet &entries = *module.CDSExamLog;
        const QString failed = QStringLiteral("確認登入紀錄失敗!請重新點選下載試題!");
        const int userid = module.UserID.toInt();
        QString failure;
        if (!DataSetSteps::openWith(entries, QLatin1String(statements::ExamLogOfCandidate),
                                    {module.Examid, userid}, &failure))
            return result(EntryFailed, failed);
        if (!entries.isEmpty()) {
            entries.close();
            return result(EntryExists, QStringLiteral("考生已有登入紀錄，請洽試務人員處理!"));
        }
        // The key guards the entry, so it comes from the system's secure source.
        const int logkey = int(QRandomGenerator::system()->bounded(100000, 999999));
        entries.insert();
        entries.setValue(QStringLiteral("Examid"), module.Examid);
        entries.setValue(QStringLiteral("Userid"), userid);
        entries.setValue(QStringLiteral("logdate"), ExamServerTime);
        entries.setValue(QStringLiteral("logkey"), logkey);
        const bool stored = DataSetSteps::postAndApply(entries, &failure);
        entries.close();
        if (!stored)
            return result(EntryFailed, failed);
        module.Logkey = logkey;
    }
    return result(m_start, {}, m_countdownSeconds);
}
