#pragma once

// The statements of the exam settings, the exam monitor, the exam office's desk and the printed paper. Each
// text is written once: the registry and the use cases refer to it by name.

namespace xumexam::statements {

// AnswerKeyListing
inline constexpr char ExamitemOfExamByIdAsc[] =
    "Select * from Examitem where (Examid = :Q1) order by id Asc ";

// Attendance
inline constexpr char ExamCourseUserOfCourseByUserid[] =
    "Select * from ExamCourseUser Where (SeqNo = :Q1) and (syear = :Q2) and (Sem = :Q3) order by userid";
inline constexpr char ExamLogOfExam[] = "Select * from ExamLog where (Examid = :Q1)";
inline constexpr char ExamUserById[] = "Select * from ExamUser where Userid = :Q1";

// AuthoringSelection
inline constexpr char ExamimageOfCreatorAndExam[] =
    "Select * from Examimage where (Creatorid = :Q1) and (Examid = :Q2)";

// DayListing
inline constexpr char XumexamidOfDates[] =
    "Select * from xumexamid where (Examdate >= :Q1) and  (Examdate < :Q2) order by Examdate";

// ExamMonitor
inline constexpr char ExamCourseUserIdsOfCourse[] =
    "Select userid from ExamCourseUser where (SeqNo = :Q1) and (syear = :Q2) and (Sem = :Q3)";
inline constexpr char ExamUserNamesOfCourse[] =
    "Select userid, username from ExamUser where userid in (select userid from ExamCourseUser where (SeqNo = "
    ":Q1) and (syear = :Q2) and (Sem = :Q3))";
inline constexpr char ExamTrackLatestLoginsOfCourse[] =
    "Select id, userid, Event, EventDate from examtrack where id in (select max(id) from examtrack where "
    "(EventDate >= :Q4) and (Event like 'Login:%') and userid in (select userid from "
    "ExamCourseUser where (SeqNo = :Q1) and (syear = :Q2) and (Sem = :Q3)) group by userid) or id in "
    "(select max(id) from examtrack)";
inline constexpr char ExamTrackLoginsSince[] =
    "Select id, userid, Event, EventDate from examtrack where (id > :Q1) and "
    "(EventDate >= :Q2) and (Event like 'Login:%') order by id";
inline constexpr char ExamLogEntriesOfExam[] = "Select Userid, logdate from ExamLog where (Examid = :Q1)";
inline constexpr char ExamDelayTimesOfExam[] =
    "Select Userid, ExamDelayTime, ExamCode from ExamDelay where (examid = :Q1)";
inline constexpr char ExamScoreHandInsOfExam[] =
    "Select Userid, CreateDate from ExamScore where (Examid = :Q1) and (ExamCategory = :Q2)";
inline constexpr char ExamBackupChoiceTally[] =
    "Select Userid, count(distinct Sequ) as Sequ, max(Examtime) as Examtime, max(BID) as Id from "
    "ExamBackupChoice where (Examid = :Q1) and (Ans <> '') group by Userid";
inline constexpr char ExamBackupChoiceTallySince[] =
    "Select Userid, count(distinct Sequ) as Sequ, max(Examtime) as Examtime, max(BID) as Id from "
    "ExamBackupChoice where (Examid = :Q1) and (Ans <> '') and Userid in (select Userid from "
    "ExamBackupChoice where (Examid = :Q1) and (BID > :Q2)) group by Userid";
inline constexpr char ExamBackupFillTally[] =
    "Select Userid, count(distinct Id) as Id, max(Examtime) as Examtime, max(BFID) as Examid from "
    "ExamBackupFill where (Examid = :Q1) and (Ans <> '') group by Userid";
inline constexpr char ExamBackupFillTallySince[] =
    "Select Userid, count(distinct Id) as Id, max(Examtime) as Examtime, max(BFID) as Examid from "
    "ExamBackupFill where (Examid = :Q1) and (Ans <> '') and Userid in (select Userid from ExamBackupFill "
    "where (Examid = :Q1) and (BFID > :Q2)) group by Userid";
inline constexpr char ExamBackupAnsTally[] =
    "Select Userid, count(distinct Id) as Id, max(Examtime) as Examtime, max(BAID) as Examid from "
    "ExamBackupAns where (Examid = :Q1) and (Ans <> '') group by Userid";
inline constexpr char ExamBackupAnsTallySince[] =
    "Select Userid, count(distinct Id) as Id, max(Examtime) as Examtime, max(BAID) as Examid from "
    "ExamBackupAns where (Examid = :Q1) and (Ans <> '') and Userid in (select Userid from ExamBackupAns "
    "where (Examid = :Q1) and (BAID > :Q2)) group by Userid";
inline constexpr char XumexamidMonitored[] =
    "Select examid, CourseID, examyear, Semester, coursename, examtype, examdate, examtime, Examidkey from "
    "XumExamid where (examid = :Q1)";

// ExamOfficeDesk
inline constexpr char ExamLogForOffice[] = "Select * From ExamLog Where Examid = :Q1 and Userid = :Q2";
inline constexpr char XumexamidForOfficeByExamAndKey[] =
    "Select * from XumExamid where (Examid = :Q1) and (Examidkey = :Q2)";
inline constexpr char ExamDelayForOffice[] =
    "Select * from ExamDelay where (Userid = :Q1) and (Examid = :Q2)";
inline constexpr char XumexamidForOfficeByKeyAndExam[] =
    "Select * from XumExamid where (ExamidKey = :Q1) and (Examid = :Q2)";

// ManageRoles
inline constexpr char XumexamidOfCreatorByDateDesc[] =
    "Select * from xumexamid where (Creatorid = :Q1) order by examdate desc";
inline constexpr char XumexamidAfterDateByDateDesc[] =
    "Select * from xumexamid where (examdate > :Q1) order by examdate desc";

// PaperComposition
inline constexpr char ExamitemOfExamById[] = "Select * from Examitem where Examid = :Q1 order by id";
inline constexpr char ExamimageOfExamAndCategory[] =
    "Select * from Examimage where (examid = :Q1) and (CFACategory = :Q2)";
inline constexpr char ExamFillItemOfExamAndTerm[] =
    "Select * from ExamFillItem where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3)";
inline constexpr char ExamFillOfExamAndTerm[] =
    "Select * from ExamFIll Where (Examid = :Q1) and (ExamYear =:Q2) and (ExamSemester = :Q3)";
// A paper version's items as staff and the proctor read them: followed by PaperOrder::clause.
inline constexpr char ExamitemOfExamThenVersionOrderForStaff[] = "SELECT * FROM EXAMITEM WHERE EXAMID = :Q1 ";

} // namespace xumexam::statements
