/*
 * Copies the exam data set's current row, field by field, into the session module, where Consent
 * later reads Examdate and CopyDrives builds its folder from Examid. The caller must have placed
 * the data set on the chosen exam first, because nothing here moves the cursor or checks that a
 * row exists.
 */
#include "ChosenExam.h"

#include "ClientModuleUnit1.h"
#include "text/Trim.h"

using namespace xumexam;

namespace ChosenExam {

void take(TCM1 &module, const ClientDataSet &exam)
{
    module.Examid = exam.integer(QStringLiteral("examid"));
    module.CourseID = Trim(exam.text(QStringLiteral("CourseID")));
    module.TeacherName = Trim(exam.text(QStringLiteral("teacher")));
    module.ExamDuration = exam.integer(QStringLiteral("examtime"));
    module.Examdate = exam.value(QStringLiteral("examdate")).toDateTime();
    module.IsOpen = exam.integer(QStringLiteral("isopen"));
    module.IsChoiceQuiz = exam.integer(QStringLiteral("ChoiceQuiz"));
    module.IsFillQuiz = exam.integer(QStringLiteral("FillQuiz"));
    module.IsAnsQuiz = exam.integer(QStringLiteral("AnsQuiz"));
    module.IsEmail = exam.integer(QStringLiteral("email"));
    module.isCheck = exam.integer(QStringLiteral("ExamCheck"));
    module.examidkey = exam.integer(QStringLiteral("Examidkey"));
}

} // namespace ChosenExam
