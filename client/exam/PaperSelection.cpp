/*
 * Takes the choice of an exam through its checks in a fixed order and stops at the first that
 * fails: connection, exam row, the right of role 2 to try it, the enrolment of role 1, the point
 * totals. The steps share the session: findExam makes the exam's row current in CDSXumexamid, and
 * the later checks and the panel's entries read that row. Session fields set before a failing step
 * keep their new values, so only Selected means that the session has been filled completely.
 */
#include "PaperSelection.h"

#include "ChosenExam.h"
#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "DriveProbe.h"
#include "PaperPoints.h"
#include "RehearsalExam.h"
#include "statements/CheckingStatements.h"
#include "statements/ExamStatements.h"
#include "text/Trim.h"

using namespace xumexam;

PaperSelection::Result PaperSelection::select(const QString &examid, bool rehearsal)
{
    TCM1 &module = m_context.module;
    Result result;
    const DriveProbe::Result drives = DriveProbe::probe(m_context.workstation, module.HardDiskArray);
    module.SaveArray = drives.marks;
    result.driveLabel = drives.label();

    QString failure;
    if (!module.SQLConnection1->setConnected(true)) {
        result.step = ServerError;
        result.message = module.SQLConnection1->lastError();
        return result;
    }
    if (!findExam(examid, rehearsal, &failure)) {
        // findExam returns false in both cases, and only the failure text tells them apart: empty
        // when there is no such exam, filled when the server gave an error.
        result.step = failure.isEmpty() ? NothingChosen : ServerError;
        result.message = failure.isEmpty() ? QStringLiteral("未選試卷或沒有試卷可進行考試!") : failure;
        return result;
    }
    const ClientDataSet &exam = *module.CDSXumexamid;
    if (module.UserRole == 2 && !mayTry()) {
        result.step = NotCreator;
        result.message = QStringLiteral("你不是出題老師，目前沒有權限測試該考題!");
        return result;
    }
    // isEnrolled sends module.CourseID to the server, so it has to be taken from the exam's row
    // first.
    module.CourseID = Trim(exam.text(QStringLiteral("CourseID")));
    if (module.UserRole == 1 && exam.integer(QStringLiteral("ExamInf")) == 1 && !isEnrolled(&failure)) {
        result.step = failure.isEmpty() ? NotEnrolled : ServerError;
        result.message =
            failure.isEmpty() ? QStringLiteral("你尚未修讀本考試課程! 若有問題請與教務處聯繫!") : failure;
        return result;
    }

    result.course = Trim(exam.text(QStringLiteral("coursename")));
    result.type = Trim(exam.text(QStringLiteral("examtype")));
    result.year = module.ExamYear;
    result.semester = module.ExamSemester;
    ChosenExam::take(module, exam);
    // Which parts are summed, and for which exam, is read from the session and not from the exam
    // row.
    if (!PaperPoints::takeEssayAndFillTotals(module, &failure)) {
        result.step = ServerError;
        result.message = failure;
        return result;
    }
    result.step = Selected;
    return result;
}

// The exam's row becomes current in the exam data set; false with no failure when there is none.
bool PaperSelection::findExam(const QString &examid, bool rehearsal, QString *failure)
{
    TCM1 &module = m_context.module;
    ClientDataSet &exams = *module.CDSXumexamid;
    if (rehearsal) {
        // The rehearsal exam is queried from the server, and its result replaces the rows the data
        // set held. A chosen exam is only looked up among the rows already there.
        if (!DataSetSteps::openWith(exams, QLatin1String(statements::XumexamidByExamid),
                                    {RehearsalExam::Examid}, failure))
            return false;
        module.Examid = RehearsalExam::Examid;
        return !exams.isEmpty();
    }
    bool isNumber = false;
    const int id = examid.toInt(&isNumber);
    // An id such as "" or "12a" is no number and ends here with failure untouched, which select
    // reports as NothingChosen.
    if (!isNumber || !exams.isActive() || !exams.locate(QStringLiteral("examid"), {id}))
        return false;
    module.Examid = id;
    return true;
}

// The exam's creator is the user. Ids are compared as numbers, as the exam keeps them: a staff
// number written with a leading zero is still its creator's.
bool PaperSelection::mayTry() const
{
    bool isNumber = false;
    // toInt gives 0 for text that is no number; isNumber keeps such a user from matching a
    // creatorid of 0.
    const int userid = Trim(m_context.module.UserID).toInt(&isNumber);
    return isNumber && userid == m_context.module.CDSXumexamid->integer(QStringLiteral("creatorid"));
}

bool PaperSelection::isEnrolled(QString *failure)
{
    TCM1 &module = m_context.module;
    ClientDataSet &enrolment = *module.CDSExamCourseUser;
    if (!DataSetSteps::openWith(enrolment, QLatin1String(statements::EnrolmentOfCandidate),
                                {module.CourseID, module.UserID}, failure))
        return false;
    // Any row counts as enrolment; the answer is read while the data set is still open.
    const bool enrolled = !enrolment.isEmpty();
    enrolment.close();
    return enrolled;
}
