#pragma once

// The statements of the checking, the score totals, the item analysis and the score query. Each text is
// written once: the registry and the use cases refer to it by name.

namespace xumexam::statements {

// ExamAnalysis
inline constexpr char XumexamidByExamid[] = "Select * from xumexamid where examid = :Q1";
inline constexpr char ExamCheckOfExamByItem[] =
    "Select * from ExamCheck where (Examid = :Q1) order by Examitemid";
inline constexpr char ExamClickOfExamById[] = "Select * from ExamClick where (Examid = :Q1) order by id";
inline constexpr char ExamitemOfExamByCorrectRateDesc[] =
    "Select * from Examitem where (Examid = :Q1) order by CorrectR Desc";
inline constexpr char ExamScoreOfUserAndExam[] =
    "Select * from ExamScore where userid = :Q1 and Examid = :Q2";
inline constexpr char ExamClickOfUserAndExam[] =
    "Select * from ExamClick where (Userid =:Q1) and (examid = :Q2) order By id, ClickTime Desc";
inline constexpr char ExamOrderSequenceOfExamByTime[] =
    "Select * from ExamOrderSequence where Examid = :Q1 order by Examtime";
inline constexpr char ExamScoreOfExamByScoreDesc[] =
    "Select * from ExamScore Where Examid = :Q1 order by Score Desc";

// PaperRows
inline constexpr char ExamCheckOfPaper[] = "Select * from ExamCheck where (Examid = :Q1) and (Userid = :Q2) "
                                           "and (ExamYear = :Q3) and (ExamSemester = :Q4)";
inline constexpr char ExamFillOfExamAndTermByIdseq[] =
    "Select * from ExamFill where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3) order by "
    "idseq";
inline constexpr char ExamAnsScoreOfPaper[] = "Select * from ExamAnsScore where (Examid = :Q1) and (Userid = "
                                              ":Q2) and (ExamYear = :Q3) and (ExamSemester = :Q4)";
inline constexpr char ExamAnsOfCheckedExam[] = "Select * from ExamAns where (Examid = :Q1)";
inline constexpr char ExamScoreOfPaper[] = "Select * from ExamScore where (Examid = :Q1) and (Userid = :Q2) "
                                           "and (ExamYear = :Q3) and (ExamSemester = :Q4)";

// ScoreQuery
inline constexpr char ExamScoreOfUserCategoryAndYear[] =
    "Select * from ExamScore where (Userid = :Q1) and (ExamCategory = :Q2) and (ExamYear = :Q3) order by "
    "Examdate desc";

// ScoreTotals
inline constexpr char ExamScoreOfExamAndUser[] =
    "SELECT * FROM ExamScore WHERE (Examid = :Q1) AND (Userid = :Q2)";
inline constexpr char ExamScoreOfPaperBelowCombined[] =
    "Select * from ExamScore where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and (ExamSemester "
    "= :Q4) and (Combined < :Q5)";
// The hand entry needs the student's name and nothing else of the user row; a teacher learns it
// only of a student enrolled in the exam's course.
inline constexpr char ExamUserNameOfCandidate[] =
    "Select Userid, UserName from ExamUser where (Userid = :Q1) and (Userid in (Select Userid from "
    "ExamCourseUser where SeqNo in (Select CourseID from XumExamid where Examid = :Q2)))";
inline constexpr char ExamCheckOfItemAndTerm[] =
    "Select * from Examcheck where (Examitemid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3)";
inline constexpr char ExamCheckOfItemAnswer[] =
    "Select * From ExamCheck Where (Examid = :Q1) and (ExamitemID = :Q2) and (ExamYear = :Q3) and "
    "(ExamSemester = :Q4) and (Answer = :Q5) and (StudAns = :Q6)";
inline constexpr char ExamCheckOfItem[] = "Select * from ExamCheck where examitemid = :Q1";
inline constexpr char ExamCheckOfExamAndUserid[] =
    "Select * from ExamCheck where (Examid = :Q1) and userid = :Q2";
inline constexpr char ExamFillAnswerOfPaper[] =
    "Select * from ExamFillAnswer where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and "
    "(ExamSemester = :Q4)";
inline constexpr char ExamScoreOfExamByUseridForReport[] =
    "Select * from ExamScore where (Examid = :Q1) order by Userid";

// StudentReview
inline constexpr char ExamScoreOfUserAndTerm[] =
    "Select * From ExamScore where (Userid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3)";
inline constexpr char XumexamidOfTermAllowingCheck[] =
    "Select * from xumexamid where (ExamYear = :Q1) and (Semester = :Q2) and (ExamCheck = :Q3)";

// TeacherGrading
inline constexpr char XumexamidOfTermAndCreatorByCourse[] =
    "Select * from xumexamid where (ExamYear = :Q1) and (Semester = :Q2)  and  (Creatorid =:Q3) order by "
    "CourseName";
inline constexpr char ExamScoreOfExam[] = "Select * from ExamScore where (Examid = :Q1)";
inline constexpr char ExamAnsScoreOfExam[] = "Select * from ExamAnsScore where (Examid = :Q1)";
inline constexpr char ExamCheckOfExamAndTermByUserid[] =
    "Select * From ExamCheck where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3) order by "
    "Userid";
inline constexpr char ExamFillAnswerOfExamAndTermByUserid[] =
    "Select * From ExamFillAnswer where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3) Order "
    "by Userid";
inline constexpr char ExamAnsScoreOfExamAndTermByUserid[] =
    "select * from ExamAnsScore where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3) Order by "
    "Userid";
inline constexpr char ExamFillAnswerOfPaperByIdseq[] =
    "Select * from ExamFillAnswer where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and "
    "(ExamSemester = :Q4) order by idseq";
inline constexpr char XumexamidOfTermCreatorExamAndKey[] =
    "Select * from xumexamid where (ExamYear = :Q1) and (Semester = :Q2) and (Creatorid =:Q3) and (Examid "
    "=:Q4) and (Examidkey = :Q5)";
// A paper version's items: followed by PaperOrder::clause of the version.
inline constexpr char ExamitemOfExamThenVersionOrder[] = "Select * from Examitem where (examid = :Q1) ";

} // namespace xumexam::statements
