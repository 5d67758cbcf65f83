/*
 * Carries out the exam office's two changes: removing a student's entry rows for an exam, and
 * storing extra minutes for him. Both trim the typed texts, stop when one is empty, then open the
 * student's rows together with the exam row that matches the code, and send a change only when
 * that exam row exists. They work on the module's shared data sets and replace what was open
 * there. Neither asks for the password itself, so askProctorPassword has to come first.
 */
#include "ExamOfficeDesk.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "dialogs/Dialogs.h"
#include "ProctorCheck.h"
#include "statements/AdminStatements.h"
#include "text/Trim.h"

using namespace xumexam;

namespace {
// The prompt opens with this text, and an answer still equal to it counts as leaving the prompt,
// not as a wrong try.
const QString kProctorPreset = QStringLiteral("****");
}

bool ExamOfficeDesk::isProctorPassword(const QString &answer) const
{
    return ProctorCheck::isProctorPassword(m_context.module, answer);
}

bool ExamOfficeDesk::askProctorPassword() const
{
    // A wrong answer asks again, without a limit, and each round starts from the preset.
    for (;;) {
        QString answer = kProctorPreset;
        if (!InputQuery(QStringLiteral("試務密碼驗證"), QStringLiteral("請輸入試務密碼!"), answer, true) ||
            answer == kProctorPreset)
            return false;
        if (isProctorPassword(answer))
            return true;
    }
}

ExamOfficeDesk::Result ExamOfficeDesk::deleteEntryRecords(const QString &examidText,
                                                          const QString &useridText, const QString &codeText)
{
    const QString examid = Trim(examidText);
    const QString userid = Trim(useridText);
    const QString code = Trim(codeText);
    if (examid.isEmpty() || userid.isEmpty() || code.isEmpty())
        return {Incomplete, {}};
    TCM1 &module = m_context.module;
    ClientDataSet &entries = *module.CDSExamLog;
    ClientDataSet &exam = *module.CDSXumexamid;
    QString failure;
    // The values are listed exam first here but student first in grantExtraTime, each to suit its
    // own statement, so the lists can't be swapped.
    if (!DataSetSteps::openWith(entries, QLatin1String(statements::ExamLogForOffice), {examid, userid},
                                &failure) ||
        !DataSetSteps::openWith(exam, QLatin1String(statements::XumexamidForOfficeByExamAndKey),
                                {examid, code}, &failure))
        return {ServerError, failure};
    if (entries.isEmpty())
        return {NotFound, QStringLiteral("目前找不到資料")};
    if (exam.isEmpty())
        return {WrongCode, {}};
    // Set only once the code has matched, and it stays set even when the apply below fails.
    module.examidkey = exam.integer(QStringLiteral("Examidkey"));
    // Each pass removes the first remaining row, so three entry rows take three passes; apply then
    // sends the deletions together.
    while (!entries.isEmpty()) {
        entries.first();
        entries.deleteRecord();
    }
    if (!DataSetSteps::apply(entries, &failure))
        return {ServerError, failure};
    return {Done, QStringLiteral("考生登入試卷編號: ") + examid + QStringLiteral(" 紀錄已刪除")};
}

ExamOfficeDesk::Result ExamOfficeDesk::grantExtraTime(const QString &examidText, const QString &useridText,
                                                      const QString &codeText, const QString &minutesText)
{
    const QString examid = Trim(examidText);
    const QString userid = Trim(useridText);
    const QString code = Trim(codeText);
    const QString minutes = Trim(minutesText);
    if (examid.isEmpty() || userid.isEmpty() || code.isEmpty() || minutes.isEmpty())
        return {Incomplete, QStringLiteral("資料填寫不完全!")};
    TCM1 &module = m_context.module;
    ClientDataSet &delay = *module.CDSExamDelay;
    ClientDataSet &exam = *module.CDSXumexamid;
    QString failure;
    if (!DataSetSteps::openWith(delay, QLatin1String(statements::ExamDelayForOffice), {userid, examid},
                                &failure) ||
        !DataSetSteps::openWith(exam, QLatin1String(statements::XumexamidForOfficeByKeyAndExam),
                                {code, examid}, &failure))
        return {ServerError, failure};
    if (exam.isEmpty())
        return {WrongCode, QStringLiteral("資料有誤!")};
    // An existing row is overwritten, not added to: granting 10 minutes and later 15 leaves 15,
    // not 25.
    if (delay.isEmpty())
        delay.insert();
    else
        delay.edit();
    delay.setValue(QStringLiteral("examid"), examid);
    delay.setValue(QStringLiteral("Userid"), userid);
    delay.setValue(QStringLiteral("ExamCode"), code);
    delay.setValue(QStringLiteral("ExamDelayTime"), minutes);
    if (!DataSetSteps::postAndApply(delay, &failure))
        return {ServerError, failure};
    return {Done, QStringLiteral("資料新增/修改成功!")};
}
