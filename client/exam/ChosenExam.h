#pragma once

class TCM1;

namespace xumexam {
class ClientDataSet;
}

// The session fields of the exam a candidate takes that come straight from its row.
namespace ChosenExam {

// Examid, CourseID, TeacherName, ExamDuration, Examdate, IsOpen, IsChoiceQuiz, IsFillQuiz,
// IsAnsQuiz, IsEmail, isCheck and examidkey from the current row of exam; texts trimmed.
void take(TCM1 &module, const xumexam::ClientDataSet &exam);

} // namespace ChosenExam
