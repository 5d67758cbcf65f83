#pragma once

// The statements the exam's use cases issue, each named once: the registry, the use cases and the
// session's prefetch refer to these names, so a statement cannot be worded two ways.
namespace xumexam::statements {

// The listing, the choice of a paper and the consent.
inline constexpr char OpenExamsOfSemester[] =
    "Select * from Xumexamid where (isopen = :Q1) and (Examyear = :Q2) and (Semester = :Q3)";
inline constexpr char OpenExamsOfSemesterInWindow[] =
    "Select * from Xumexamid where (isopen = :Q1) and (Examyear = :Q2) and (Semester = :Q3) and "
    "(Examdate>:Q4) and (Examdate<:Q5)";
inline constexpr char EnrolmentOfCandidate[] =
    "Select * from ExamCourseUser Where (SeqNo = :Q1) and (Userid = :Q2)";
inline constexpr char ExamOrderSequenceOfCandidate[] =
    "SELECT * FROM EXAMORDERSEQUENCE WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY EXAMTIME";
inline constexpr char NoExamOrderSequence[] = "Select top 0 * from ExamOrderSequence";
inline constexpr char PictureIdsOfPaper[] =
    "select Examimage.id from Examimage where ((Examimage.examid = :Q1) and (Examimage.CFACategory = :Q2)) "
    "or (Examimage.id in (select isimage from Examitem where examid = :Q1 and isimage > 0))";
inline constexpr char ExamLogOfCandidate[] = "Select * from ExamLog where (Examid = :Q1) and (Userid = :Q2)";
inline constexpr char ExamClickOfCandidate[] =
    "Select * from ExamClick where (Examid = :Q1) and (Userid = :Q2)";

// The backups as they are written, and as they are read back in the order they were written.
inline constexpr char ExamBackupChoiceOfCandidate[] =
    "Select * from ExamBackupChoice where (Examid = :Q1) and (Userid = :Q2)";
inline constexpr char ExamBackupFillOfCandidate[] =
    "Select * from ExamBackupFill where (Examid = :Q1) and (Userid = :Q2)";
inline constexpr char ExamBackupAnsOfCandidate[] =
    "Select * from ExamBackupAns where (Examid = :Q1) and (Userid = :Q2)";
inline constexpr char ExamBackupChoiceOfCandidateInOrder[] =
    "SELECT * FROM ExamBackupChoice WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BID ASC";
inline constexpr char ExamBackupFillOfCandidateInOrder[] =
    "SELECT * FROM ExamBackupFill WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BFID ASC";
inline constexpr char ExamBackupAnsOfCandidateInOrder[] =
    "SELECT * FROM ExamBackupAns WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BAID ASC";
inline constexpr char ExamDelayOfCandidate[] =
    "Select * from Examdelay where (Examid = :Q1) and (Userid = :Q2)";

// The hand-in's rows.
inline constexpr char ExamCheckOfCandidate[] =
    "SELECT * FROM ExamCheck WHERE (Examid = :Q1) AND (Userid = :Q2)";
inline constexpr char ExamFillAnswerOfCandidate[] =
    "SELECT * FROM ExamFillAnswer WHERE (examid = :Q1) AND (Userid = :Q2)";
inline constexpr char ExamAnsScoreOfCandidate[] =
    "SELECT * FROM ExamAnsScore WHERE (Examid = :Q1) AND (Userid = :Q2)";

// The consent form's re-entry.
inline constexpr char ExamOfIdAndKey[] = "SELECT * FROM XUMEXAMID WHERE EXAMID = :Q1 AND EXAMIDKEY = :Q2";
inline constexpr char ExamDelayOfUserAndExam[] =
    "SELECT * FROM EXAMDELAY WHERE USERID = :Q1 AND EXAMID = :Q2";

} // namespace xumexam::statements
