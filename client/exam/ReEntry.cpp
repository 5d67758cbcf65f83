/*
 * Checks the exam office's answers and brings an interrupted candidate back into an exam. reenter
 * works in a fixed order: connect, find the exam, copy its values into the shared module, store
 * the extra minutes, total the points, open the paper. The later steps take the exam from the
 * module and not from the typed text, so the exam must be found first. The first step that fails
 * ends the run with a Result holding its kind and message, and what earlier steps stored stays.
 */
#include "ReEntry.h"

#include "AttemptVersion.h"
#include "ChosenExam.h"
#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "PaperPoints.h"
#include "PaperVersion.h"
#include "ProctorCheck.h"
#include "statements/AdminStatements.h"
#include "statements/ExamStatements.h"
#include "text/Trim.h"

using namespace xumexam;

namespace {

// What the exam office sees of a failure: where it happened and the reason given.
ReEntry::Result failed(const QString &kind, const QString &error)
{
    return {ReEntry::Failed, kind + QStringLiteral(" error raised, with message : ") + error};
}

// A row the server refused leaves no failure text of the step: the server's reason is the data set's.
ReEntry::Result dataSetFailed(const ClientDataSet &dataSet, const QString &failure)
{
    return failed(QStringLiteral("ClientDataSet"), failure.isEmpty() ? dataSet.lastError() : failure);
}

// On failure *stopped holds a finished Result, so callers can return at once; on success it is
// left untouched.
bool openWith(ClientDataSet &dataSet, const QString &commandText, const QVariantList &params,
              ReEntry::Result *stopped)
{
    QString failure;
    if (DataSetSteps::openWith(dataSet, commandText, params, &failure))
        return true;
    *stopped = dataSetFailed(dataSet, failure);
    return false;
}

} // namespace

bool ReEntry::isProctorPassword(const QString &answer) const
{
    return ProctorCheck::isProctorPassword(m_context.module, answer);
}

bool ReEntry::isStaffCode(const QString &answer) const
{
    return ProctorCheck::isStaffCode(m_context.module, answer);
}

ReEntry::Result ReEntry::reenter(const QString &examidText, const QString &codeText,
                                 const QString &minutesText)
{
    const QString examidTrimmed = Trim(examidText);
    const QString codeTrimmed = Trim(codeText);
    if (examidTrimmed.isEmpty() || codeTrimmed.isEmpty())
        return {Ignored, {}};
    TCM1 &module = m_context.module;
    // The connection comes before the number check, so an unreachable server is reported as Failed
    // even when the typed id is no number.
    if (!module.SQLConnection1->setConnected(true))
        return failed(QStringLiteral("RemoteConnection"), module.SQLConnection1->lastError());

    const QString wrongExam = QStringLiteral("試卷資訊錯誤!請重新輸入");
    bool examidIsNumber = false;
    bool codeIsNumber = false;
    const int examid = examidTrimmed.toInt(&examidIsNumber);
    const int code = codeTrimmed.toInt(&codeIsNumber);
    // Text such as "12a", or a number too large for an int, counts as a wrong exam without a
    // query.
    if (!examidIsNumber || !codeIsNumber)
        return {WrongExam, wrongExam};
    ClientDataSet &exam = *module.CDSXumexamid;
    Result stopped;
    if (!openWith(exam, QLatin1String(statements::ExamOfIdAndKey), {examid, code}, &stopped))
        return stopped;
    if (exam.isEmpty())
        return {WrongExam, wrongExam};

    ChosenExam::take(module, exam);
    module.ExamCourse = Trim(exam.text(QStringLiteral("coursename")));
    module.ExamType = Trim(exam.text(QStringLiteral("examtype")));
    module.ExamYear = exam.integer(QStringLiteral("examyear"));
    module.ExamSemester = exam.integer(QStringLiteral("Semester"));
    // An empty minutes box converts to 0, so the re-entry goes on with a grant of 0 minutes.
    if (!grantExtraTime(Trim(minutesText).toInt(), &stopped))
        return stopped;
    QString failure;
    if (!PaperPoints::takeEssayAndFillTotals(module, &failure))
        return failed(QStringLiteral("ClientDataSet"), failure);
    if (!openPaperAgain(&stopped))
        return stopped;
    return {OpenSession, {}};
}

// The session adds the minutes once the candidate's time runs out; the exam's own code makes
// the grant valid.
bool ReEntry::grantExtraTime(int minutes, Result *stopped)
{
    TCM1 &module = m_context.module;
    ClientDataSet &delay = *module.CDSExamDelay;
    if (!openWith(delay, QLatin1String(statements::ExamDelayOfUserAndExam), {module.UserID, module.Examid},
                  stopped))
        return false;
    // A row found for this user and exam is overwritten, so a second grant replaces the first: 15
    // minutes, then 10, leaves 10 and not 25.
    if (delay.isEmpty())
        delay.insert();
    else
        delay.edit();
    delay.setValue(QStringLiteral("examid"), module.Examid);
    delay.setValue(QStringLiteral("Userid"), module.UserID);
    delay.setValue(QStringLiteral("ExamDelayTime"), minutes);
    delay.setValue(QStringLiteral("ExamCode"), module.examidkey);
    QString failure;
    const bool stored = DataSetSteps::postAndApply(delay, &failure);
    if (!stored)
        *stopped = dataSetFailed(delay, failure);
    // Closed whether stored or not, but only after dataSetFailed has read the data set's last
    // error.
    delay.close();
    return stored;
}

bool ReEntry::openPaperAgain(Result *stopped)
{
    TCM1 &module = m_context.module;
    int version = 0;
    QString failure;
    if (!AttemptVersion::latest(m_context, &version, &failure)) {
        *stopped = failed(QStringLiteral("ClientDataSet"), failure);
        return false;
    }
    // The lookup itself succeeded here; version 0 means that it found no paper, which gets its own
    // step instead of Failed.
    if (version == 0) {
        *stopped = {NoPaperVersion, QStringLiteral("查無考試排序資訊!")};
        return false;
    }
    module.TestVersion = QString::number(version);
    ClientDataSet &items = *module.CDSExamitem;
    if (!openWith(items,
                  QLatin1String(statements::ExamitemOfExamThenVersionOrderForStaff) +
                      PaperVersion::orderClause(version),
                  {module.Examid}, stopped))
        return false;
    // Totals the rows just opened, so it has to follow the open.
    module.ChoiceScore = PaperPoints::choiceTotal(items);
    return true;
}
