#include "StatementRegistry.h"

#include "BankKeywordSearch.h"
#include "Catalogue.h"
#include "NameMatch.h"
#include "PaperOrder.h"

#include <QHash>
#include <QRegularExpression>

#include <limits>

namespace xumexam::StatementRegistry {

namespace {

Statement make(Kind kind, const char *provider, unsigned callers, const char *text)
{
    Statement s{};
    s.kind = kind;
    s.provider = provider;
    s.callers = callers;
    s.text = text;
    return s;
}

// The item query of each paper version, as the exam session and the re-entry compose it.
void addPaperVersions(QVector<Statement> *out, unsigned callers, const char *base)
{
    static QVector<QByteArray> texts; // kept for the life of the registry, which holds their data
    for (int version = 1; version <= PaperOrder::Count; ++version) {
        texts << QByteArray(base) + PaperOrder::clause(version).toLatin1();
        out->append(open("ExamitemProvider", callers, texts.last().constData()).ofExam("Q1"));
    }
}

// The keyword searches of the item banks on the exam-setting page, for each count of keywords
// and each joiner.
void addBankSearches(QVector<Statement> *out, unsigned callers)
{
    static QVector<QByteArray> texts;
    for (const QString &text : BankKeywordSearch::all()) {
        texts << text.toLatin1();
        const bool bank = text.contains(QLatin1String(" Naexam "));
        out->append(open(bank ? "NaExamProvider" : "ExamitemProvider", callers, texts.last().constData())
                        .unboundBecause("the item banks are searched across exams"));
    }
}

// The update-error dialog's read of a refused row as the server holds it, by its key or row id.
void addConflictReads(QVector<Statement> *out)
{
    static QVector<QByteArray> texts;
    for (const QString &provider : Catalogue::providers()) {
        const TableDef *table = Catalogue::tableForProvider(provider);
        texts << QStringLiteral("select * from %1 where (%2 = :Q1)")
                     .arg(table->name, table->rowIdColumn())
                     .toLatin1();
        static QVector<QByteArray> names;
        names << provider.toLatin1();
        // A statement registered already keeps its own rule.
        if (!std::any_of(out->cbegin(), out->cend(), [&](const Statement &s) {
                return s.kind == Kind::Open && normalised(QString::fromLatin1(s.text)) ==
                                                   normalised(QString::fromLatin1(texts.last()));
            })) {
            const FieldDef *exam = table->field(QStringLiteral("examid"));
            static QVector<QByteArray> examColumns;
            examColumns << (exam ? exam->name.toLatin1() : QByteArray());
            const Statement read = open(names.last().constData(), Staff | Proctor, texts.last().constData());
            out->append(exam ? read.ofExam(examColumns.last().constData()) : read);
        }
    }
}

QVector<Statement> build()
{
    // Registering a statement: one line of its kind, provider, callers and text, as the client
    // writes it, with .own(...) where a student may name only their own rows.
    QVector<Statement> r{
        // Before a session: what the login form needs.
        call(Everyone, "TServerMethods1.GetServerTime"),
        call(Everyone, "TServerMethods1.GetVersion"),
        call(Everyone, "TServerMethods1.EndSession").with(Effect::EndsSession),
        call(Everyone, "TServerMethods1.CheckProctorPassword").with(Effect::ChecksProctor),
        call(Everyone, "TServerMethods1.CheckStaffCode").with(Effect::ChecksStaffCode),
        open("ExamDeptProvider", Everyone, "Select * from ExamDept where id <> :Q1"),
        open("ExamUserProvider", Everyone, "Select * from ExamUser Where Userid = :Q1 and UserPwd = :Q2")
            .with(Effect::OpensSession)
            .comparingPassword("Q2"),
        open("ExamUserProvider", Everyone, "Select * from ExamUser where (Userid = :Q1) and (sid = :Q2)")
            .with(Effect::OpensResetSession),
        call(Reset, "TServerMethods1.MailNewPassword").with(Effect::MailsNewPassword),

        // The login's and the menu's track rows; an administrator acting as another user writes theirs.
        open("DSPExamTrack", Student | Staff | Member, "Select top 0 * from examtrack where userid = :Q1")
            .own("Q1", 0),
        apply("DSPExamTrack", Student | Staff | Member, "Select top 0 * from examtrack where userid = :Q1")
            .own("userid", 0)
            .only(Inserts),
        open("DSPExamTrack", Student | Staff | Member, "Select top 0 * from examtrack"),
        apply("DSPExamTrack", Student | Staff | Member, "Select top 0 * from examtrack")
            .own("userid", Admin)
            .only(Inserts),

        // The password change, on the user's own row only, and the exam office's "學生新密碼".
        open("ExamUserProvider", Student | Staff,
             "Select * from ExamUser where (Userid = :Q1) and (UserPwd = :Q2)")
            .own("Q1", 0)
            .comparingPassword("Q2"),
        apply("ExamUserProvider", Student | Staff,
              "Select * from ExamUser where (Userid = :Q1) and (UserPwd = :Q2)")
            .own("userid", 0)
            .writing("userpwd")
            .only(Modifies),
        open("ExamUserProvider", Office | Admin, "Select * from ExamUser where (Userid = :Q1)"),
        apply("ExamUserProvider", Office | Admin, "Select * from ExamUser where (Userid = :Q1)")
            .writing("userid,usertype,userpwd")
            .only(Inserts | Modifies),

        // The login form's exam-office panels, behind the proctor password.
        open("DSPExamLog", Proctor, "Select * From ExamLog Where Examid = :Q1 and Userid = :Q2").own("Q2"),
        apply("DSPExamLog", Proctor, "Select * From ExamLog Where Examid = :Q1 and Userid = :Q2")
            .own("Userid")
            .only(Deletes),
        open("XumexamidProvider", Proctor,
             "Select * from XumExamid where (Examid = :Q1) and (Examidkey = :Q2)"),
        open("XumexamidProvider", Proctor,
             "Select * from XumExamid where (ExamidKey = :Q1) and (Examid = :Q2)"),
        open("ExamDelayProvider", Proctor, "Select * from ExamDelay where (Userid = :Q1) and (Examid = :Q2)")
            .own("Q1"),
        apply("ExamDelayProvider", Proctor, "Select * from ExamDelay where (Userid = :Q1) and (Examid = :Q2)")
            .own("Userid")
            .only(Inserts | Modifies),

        // The exam monitor: each table read once for the whole exam, never per candidate.
        open("XumexamidProvider", Office | Admin,
             "Select examid, CourseID, examyear, Semester, coursename, examtype, examdate, examtime, "
             "Examidkey from XumExamid where (examid = :Q1)")
            .ofExam("Q1"),
        open("ExamCourseUserProvider", Office | Admin,
             "Select userid from ExamCourseUser where (SeqNo = :Q1) and (syear = :Q2) and (Sem = :Q3)"),
        open("ExamUserProvider", Office | Admin,
             "Select userid, username from ExamUser where userid in (select userid from ExamCourseUser "
             "where (SeqNo = :Q1) and (syear = :Q2) and (Sem = :Q3))"),
        open(
            "DSPExamTrack", Office | Admin,
            "Select id, userid, Event, EventDate from examtrack where id in (select max(id) from examtrack "
            "where "
            "(EventDate >= :Q4) and (Event like 'Login:%') and userid in (select userid from "
            "ExamCourseUser where (SeqNo = :Q1) and (syear = :Q2) and (Sem = :Q3)) group by userid) or id in "
            "(select max(id) from examtrack)"),
        open("DSPExamTrack", Office | Admin,
             "Select id, userid, Event, EventDate from examtrack where (id > :Q1) and (EventDate >= :Q2) and "
             "(Event like 'Login:%') order by id"),
        open("DSPExamLog", Office | Admin, "Select Userid, logdate from ExamLog where (Examid = :Q1)")
            .ofExam("Q1"),
        open("ExamDelayProvider", Office | Admin,
             "Select Userid, ExamDelayTime, ExamCode from ExamDelay where (examid = :Q1)")
            .ofExam("Q1"),
        open("ExamScoreProvider", Office | Admin,
             "Select Userid, CreateDate from ExamScore where (Examid = :Q1) and (ExamCategory = :Q2)")
            .ofExam("Q1"),
        open("DSPExamBackupChoice", Office | Admin,
             "Select Userid, count(distinct Sequ) as Sequ, max(Examtime) as Examtime, max(BID) as Id from "
             "ExamBackupChoice where (Examid = :Q1) and (Ans <> '') group by Userid")
            .ofExam("Q1"),
        open("DSPExamBackupChoice", Office | Admin,
             "Select Userid, count(distinct Sequ) as Sequ, max(Examtime) as Examtime, max(BID) as Id from "
             "ExamBackupChoice where (Examid = :Q1) and (Ans <> '') and Userid in (select Userid from "
             "ExamBackupChoice where (Examid = :Q1) and (BID > :Q2)) group by Userid")
            .ofExam("Q1"),
        open("DSPExamBackupFill", Office | Admin,
             "Select Userid, count(distinct Id) as Id, max(Examtime) as Examtime, max(BFID) as Examid from "
             "ExamBackupFill where (Examid = :Q1) and (Ans <> '') group by Userid")
            .ofExam("Q1"),
        open("DSPExamBackupFill", Office | Admin,
             "Select Userid, count(distinct Id) as Id, max(Examtime) as Examtime, max(BFID) as Examid from "
             "ExamBackupFill where (Examid = :Q1) and (Ans <> '') and Userid in (select Userid from "
             "ExamBackupFill where (Examid = :Q1) and (BFID > :Q2)) group by Userid")
            .ofExam("Q1"),
        open("DSPExambackupAns", Office | Admin,
             "Select Userid, count(distinct Id) as Id, max(Examtime) as Examtime, max(BAID) as Examid from "
             "ExamBackupAns where (Examid = :Q1) and (Ans <> '') group by Userid")
            .ofExam("Q1"),
        open("DSPExambackupAns", Office | Admin,
             "Select Userid, count(distinct Id) as Id, max(Examtime) as Examtime, max(BAID) as Examid from "
             "ExamBackupAns where (Examid = :Q1) and (Ans <> '') and Userid in (select Userid from "
             "ExamBackupAns where (Examid = :Q1) and (BAID > :Q2)) group by Userid")
            .ofExam("Q1"),

        // Choosing an exam, consenting and starting it.
        open("XumexamidProvider", Examinee,
             "Select * from Xumexamid where (isopen = :Q1) and (Examyear = :Q2) and (Semester = :Q3)")
            .unboundBecause("the semester's exam listing; a student's rows lose the bank code"),
        open("XumexamidProvider", Examinee,
             "Select * from Xumexamid where (isopen = :Q1) and (Examyear = :Q2) and (Semester = :Q3) and "
             "(Examdate>:Q4) and (Examdate<:Q5)")
            .unboundBecause("the semester's exam listing; a student's rows lose the bank code"),
        open("XumexamidProvider", Examinee, "Select * from xumexamid where examid = :Q1")
            .ofExam("Q1", Student)
            .unboundBecause("staff try any exam as a candidate"),
        open("ExamCourseUserProvider", Examinee,
             "Select * from ExamCourseUser Where (SeqNo = :Q1) and (Userid = :Q2)")
            .own("Q2", Office | Admin),
        // The version the attempt already has, read at every entry and at the proctor's restart.
        open("DSPExamOrderSequence", Examinee | Proctor,
             "SELECT * FROM EXAMORDERSEQUENCE WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY EXAMTIME")
            .ofExam("Q1", Teacher)
            .own("Q2"),
        open("DSPExamOrderSequence", Examinee, "Select top 0 * from ExamOrderSequence")
            .unboundBecause("reads no row"),
        apply("DSPExamOrderSequence", Examinee, "Select top 0 * from ExamOrderSequence")
            .ofExam("Examid", Student)
            .own("Userid", Office | Admin)
            .only(Inserts),
        open(
            "ExamImageProvider", Examinee,
            "select Examimage.id from Examimage where ((Examimage.examid = :Q1) and (Examimage.CFACategory = "
            ":Q2)) "
            "or (Examimage.id in (select isimage from Examitem where examid = :Q1 and isimage > 0))")
            .ofExam("Q1"),
        open("ExamImageProvider", Examinee | Staff, "Select * from Examimage where id = :Q1")
            .ofExam("examid", Student)
            .unboundBecause("the bank search shows pictures of other teachers' items"),
        open("ExamImageProvider", Examinee | Staff,
             "Select * from Examimage where (Creatorid = :Q1) and (Examid = :Q2)")
            .ofExam("Q2"),
        call(Examinee | Staff, "TServerMethods1.GetExamimageid")
            .onTable("ExamImageProvider")
            .ofExam("examid", Student)
            .unboundBecause("the bank search shows pictures of other teachers' items"),
        open("DSPExamLog", Examinee, "Select * from ExamLog where (Examid = :Q1) and (Userid = :Q2)")
            .own("Q2", Office | Admin),
        apply("DSPExamLog", Examinee, "Select * from ExamLog where (Examid = :Q1) and (Userid = :Q2)")
            .ofExam("Examid", Student)
            .own("Userid", Office | Admin)
            .only(Inserts | Modifies),
        open("DSPExamClick", Examinee, "Select * from ExamClick where (Examid = :Q1) and (Userid = :Q2)")
            .own("Q2", Office | Admin),
        apply("DSPExamClick", Examinee, "Select * from ExamClick where (Examid = :Q1) and (Userid = :Q2)")
            .own("userid", Office | Admin),

        // The paper's parts.
        open("ExamFillItemProvider", Examinee, "Select * from ExamFillitem Where examid = :Q1").ofExam("Q1"),
        open("DSPExamFill", Examinee, "Select * from ExamFill where (examid = :Q1) order by idseq")
            .ofExam("Q1"),
        open("DSPExamFill", Examinee, "Select * from ExamFill where Examid = :Q1").ofExam("Q1"),
        open("ExamAnsProvider", Examinee, "Select * from ExamAns Where (Examid = :Q1) order by idseq")
            .ofExam("Q1"),
        open("ExamAnsProvider", Examinee, "Select * from ExamAns where Examid = :Q1").ofExam("Q1"),

        // Backups, their recovery and the time-up's granted time (used up by deleting it).
        open("DSPExamBackupChoice", Examinee,
             "Select * from ExamBackupChoice where (Examid = :Q1) and (Userid = :Q2)")
            .own("Q2", Office | Admin),
        apply("DSPExamBackupChoice", Examinee,
              "Select * from ExamBackupChoice where (Examid = :Q1) and (Userid = :Q2)")
            .own("Userid", Office | Admin)
            .whilePaper(Paper::Open),
        open("DSPExamBackupFill", Examinee,
             "Select * from ExamBackupFill where (Examid = :Q1) and (Userid = :Q2)")
            .own("Q2", Office | Admin),
        apply("DSPExamBackupFill", Examinee,
              "Select * from ExamBackupFill where (Examid = :Q1) and (Userid = :Q2)")
            .own("Userid", Office | Admin)
            .whilePaper(Paper::Open),
        open("DSPExambackupAns", Examinee,
             "Select * from ExamBackupAns where (Examid = :Q1) and (Userid = :Q2)")
            .own("Q2", Office | Admin),
        apply("DSPExambackupAns", Examinee,
              "Select * from ExamBackupAns where (Examid = :Q1) and (Userid = :Q2)")
            .own("Userid", Office | Admin)
            .whilePaper(Paper::Open),
        open("DSPExamBackupChoice", Examinee,
             "SELECT * FROM ExamBackupChoice WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BID ASC")
            .own("Q2", Office | Admin),
        apply("DSPExamBackupChoice", Examinee,
              "SELECT * FROM ExamBackupChoice WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BID ASC")
            .own("Userid", Office | Admin)
            .whilePaper(Paper::Open),
        open("DSPExamBackupFill", Examinee,
             "SELECT * FROM ExamBackupFill WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BFID ASC")
            .own("Q2", Office | Admin),
        apply("DSPExamBackupFill", Examinee,
              "SELECT * FROM ExamBackupFill WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BFID ASC")
            .own("Userid", Office | Admin)
            .whilePaper(Paper::Open),
        open("DSPExambackupAns", Examinee,
             "SELECT * FROM ExamBackupAns WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BAID ASC")
            .own("Q2", Office | Admin),
        apply("DSPExambackupAns", Examinee,
              "SELECT * FROM ExamBackupAns WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BAID ASC")
            .own("Userid", Office | Admin)
            .whilePaper(Paper::Open),
        open("ExamDelayProvider", Examinee, "Select * from Examdelay where (Examid = :Q1) and (Userid = :Q2)")
            .own("Q2", Office | Admin),
        apply("ExamDelayProvider", Examinee,
              "Select * from Examdelay where (Examid = :Q1) and (Userid = :Q2)")
            .own("Userid", Office | Admin)
            .only(Deletes),

        // The hand-in: the answers frozen, then the exam's keys and the rows scored with them.
        call(Examinee, "TServerMethods1.HandIn").with(Effect::HandsIn),
        // The hand-in's rows, replaced as a whole.
        open("ExamCheckProvider", Examinee, "SELECT * FROM ExamCheck WHERE (Examid = :Q1) AND (Userid = :Q2)")
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("ExamCheckProvider", Examinee,
              "SELECT * FROM ExamCheck WHERE (Examid = :Q1) AND (Userid = :Q2)")
            .ofExam("Examid")
            .verifying(Verify::ChoiceResults)
            .whilePaper(Paper::HandedIn)
            .only(Inserts | Deletes)
            .own("Userid"),
        open("ExamFillAnswerProvider", Examinee,
             "SELECT * FROM ExamFillAnswer WHERE (examid = :Q1) AND (Userid = :Q2)")
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("ExamFillAnswerProvider", Examinee,
              "SELECT * FROM ExamFillAnswer WHERE (examid = :Q1) AND (Userid = :Q2)")
            .ofExam("examid")
            .verifying(Verify::FillResults)
            .whilePaper(Paper::HandedIn)
            .own("Userid"),
        open("DSPExamAnsScore", Examinee,
             "SELECT * FROM ExamAnsScore WHERE (Examid = :Q1) AND (Userid = :Q2)")
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("DSPExamAnsScore", Examinee,
              "SELECT * FROM ExamAnsScore WHERE (Examid = :Q1) AND (Userid = :Q2)")
            .ofExam("Examid")
            .verifying(Verify::EssayAnswers)
            .whilePaper(Paper::HandedIn)
            .own("Userid"),
        open("ExamScoreProvider", Examinee, "SELECT * FROM ExamScore WHERE (Examid = :Q1) AND (Userid = :Q2)")
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("ExamScoreProvider", Examinee,
              "SELECT * FROM ExamScore WHERE (Examid = :Q1) AND (Userid = :Q2)")
            .ofExam("Examid")
            .verifying(Verify::ChoiceTotal)
            .whilePaper(Paper::HandedIn)
            .own("Userid"),

        // The consent form's re-entry, behind the proctor password and a staff code.
        open("XumexamidProvider", Proctor, "SELECT * FROM XUMEXAMID WHERE EXAMID = :Q1 AND EXAMIDKEY = :Q2"),
        open("ExamDelayProvider", Proctor, "SELECT * FROM EXAMDELAY WHERE USERID = :Q1 AND EXAMID = :Q2")
            .own("Q1"),
        apply("ExamDelayProvider", Proctor, "SELECT * FROM EXAMDELAY WHERE USERID = :Q1 AND EXAMID = :Q2")
            .own("Userid")
            .only(Inserts | Modifies),

        // The national-exam practice: the subjects, the bank items drawn (whose use and miss counts
        // go up) and the practice's own score row.
        open("NaCourseProvider", Practising, "Select * from NaCourse where  dept = :Q1"),
        open("NaExamProvider", Practising,
             "Select top 100 * from NaExam where (Year = :Q1) and (Course =:Q2) and (Type = :Q3)"),
        apply("NaExamProvider", Practising,
              "Select top 100 * from NaExam where (Year = :Q1) and (Course =:Q2) and (Type = :Q3)")
            .writing("usedN,Wrongn")
            .only(Modifies)
            .verifying(Verify::PracticeCounters),
        open("NaExamProvider", Practising,
             "Select Top 100 * from NaExam where (Course =:Q1) order by Newid()"),
        apply("NaExamProvider", Practising,
              "Select Top 100 * from NaExam where (Course =:Q1) order by Newid()")
            .writing("usedN,Wrongn")
            .only(Modifies)
            .verifying(Verify::PracticeCounters),
        open("NaExamProvider", Practising,
             "Select Top 100 * from NaExam where (Question Like :Q1 escape '!') order by Newid()"),
        apply("NaExamProvider", Practising,
              "Select Top 100 * from NaExam where (Question Like :Q1 escape '!') order by Newid()")
            .writing("usedN,Wrongn")
            .only(Modifies)
            .verifying(Verify::PracticeCounters),
        open(
            "NaExamProvider", Practising,
            "Select Top 100 * from NaExam where (Question Like :Q1 escape '!') and (Question Like :Q2 escape "
            "'!') order by Newid()"),
        apply("NaExamProvider", Practising,
              "Select Top 100 * from NaExam where (Question Like :Q1 escape '!') and (Question Like :Q2 "
              "escape '!') order by Newid()")
            .writing("usedN,Wrongn")
            .only(Modifies)
            .verifying(Verify::PracticeCounters),
        open("NaExamProvider", Practising,
             "Select Top 100 * from NaExam where (Question Like :Q1 escape '!') or (Question Like :Q2 escape "
             "'!') order by Newid()"),
        apply(
            "NaExamProvider", Practising,
            "Select Top 100 * from NaExam where (Question Like :Q1 escape '!') or (Question Like :Q2 escape "
            "'!') order by Newid()")
            .writing("usedN,Wrongn")
            .only(Modifies)
            .verifying(Verify::PracticeCounters),
        call(Practising, "TServerMethods1.MailPracticePaper").with(Effect::MailsPracticePaper),
        open("ExamScoreProvider", Practising, "Select * from ExamScore where UserId = :Q1").own("Q1", Admin),
        apply("ExamScoreProvider", Practising, "Select * from ExamScore where UserId = :Q1")
            .own("Userid", Admin)
            .only(Inserts)
            .requiring("ExamCategory=2")
            .verifying(Verify::PracticeScore),

        // The checking form (a student's review of a handed-in paper, the teachers' grading, the
        // merge and the report), the authoring forms and the exam settings.
        open("ExamCheckProvider", Staff | Student,
             "Select * from ExamCheck where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and "
             "(ExamSemester = :Q4)")
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("ExamCheckProvider", Staff,
              "Select * from ExamCheck where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and "
              "(ExamSemester = :Q4)")
            .ofExam("Examid"),
        open("ExamitemProvider", Staff | Student, "Select * from Examitem where Examid = :Q1").ofExam("Q1"),
        apply("ExamitemProvider", Staff, "Select * from Examitem where Examid = :Q1").ofExam("examid"),
        open("ExamFillAnswerProvider", Staff | Student,
             "Select * from ExamFillAnswer where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and "
             "(ExamSemester = :Q4) order by idseq")
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("ExamFillAnswerProvider", Staff,
              "Select * from ExamFillAnswer where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and "
              "(ExamSemester = :Q4) order by idseq")
            .ofExam("examid"),
        open("DSPExamFill", Staff | Student,
             "Select * from ExamFill where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3) "
             "order by idseq")
            .ofExam("Q1"),
        apply("DSPExamFill", Staff,
              "Select * from ExamFill where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3) "
              "order by idseq")
            .ofExam("examid"),
        open("ExamFillItemProvider", Staff | Student,
             "Select * from ExamFillItem where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3)")
            .ofExam("Q1"),
        apply("ExamFillItemProvider", Staff,
              "Select * from ExamFillItem where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3)")
            .ofExam("Examid"),
        open("DSPExamAnsScore", Staff | Student,
             "Select * from ExamAnsScore where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and "
             "(ExamSemester = :Q4)")
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("DSPExamAnsScore", Staff,
              "Select * from ExamAnsScore where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and "
              "(ExamSemester = :Q4)")
            .ofExam("Examid"),
        open("ExamAnsProvider", Staff | Student, "Select * from ExamAns where (Examid = :Q1)").ofExam("Q1"),
        open("ExamScoreProvider", Staff | Student,
             "Select * from ExamScore where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and "
             "(ExamSemester = :Q4)")
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("ExamScoreProvider", Staff,
              "Select * from ExamScore where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and "
              "(ExamSemester = :Q4)")
            .ofExam("Examid"),
        apply("ExamImageProvider", Staff, "Select * from Examimage where id = :Q1")
            .own("creatorid", Office | Admin),
        open("ExamScoreProvider", Staff,
             "Select * from ExamScore where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and "
             "(ExamSemester = :Q4) and (Combined < :Q5)")
            .ofExam("Q1"),
        apply("ExamScoreProvider", Staff,
              "Select * from ExamScore where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and "
              "(ExamSemester = :Q4) and (Combined < :Q5)")
            .ofExam("Examid"),
        open("ExamitemProvider", Staff, "Select * from Examitem where id = :Q1").ofExam("examid"),
        apply("ExamitemProvider", Staff, "Select * from Examitem where id = :Q1").ofExam("examid"),
        open("ExamCheckProvider", Staff,
             "Select * from Examcheck where (Examitemid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3)")
            .ofExam("Examid"),
        apply(
            "ExamCheckProvider", Staff,
            "Select * from Examcheck where (Examitemid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3)")
            .ofExam("Examid"),
        open("ExamCheckProvider", Staff,
             "Select * From ExamCheck Where (Examid = :Q1) and (ExamitemID = :Q2) and (ExamYear = :Q3) and "
             "(ExamSemester = :Q4) and (Answer = :Q5) and (StudAns = :Q6)")
            .ofExam("Q1"),
        apply("ExamCheckProvider", Staff,
              "Select * From ExamCheck Where (Examid = :Q1) and (ExamitemID = :Q2) and (ExamYear = :Q3) and "
              "(ExamSemester = :Q4) and (Answer = :Q5) and (StudAns = :Q6)")
            .ofExam("Examid"),
        open("ExamCheckProvider", Staff, "Select * from ExamCheck where examitemid = :Q1").ofExam("Examid"),
        apply("ExamCheckProvider", Staff, "Select * from ExamCheck where examitemid = :Q1").ofExam("Examid"),
        open("ExamCheckProvider", Staff, "Select * from ExamCheck where (Examid = :Q1) and userid = :Q2")
            .ofExam("Q1"),
        apply("ExamCheckProvider", Staff, "Select * from ExamCheck where (Examid = :Q1) and userid = :Q2")
            .ofExam("Examid"),
        open("ExamScoreProvider", Staff, "Select * from ExamScore where (Examid = :Q1)").ofExam("Q1"),
        apply("ExamScoreProvider", Staff, "Select * from ExamScore where (Examid = :Q1)").ofExam("Examid"),
        open("ExamFillAnswerProvider", Staff,
             "Select * from ExamFillAnswer where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and "
             "(ExamSemester = :Q4)")
            .ofExam("Q1"),
        apply("ExamFillAnswerProvider", Staff,
              "Select * from ExamFillAnswer where (Examid = :Q1) and (Userid = :Q2) and (ExamYear = :Q3) and "
              "(ExamSemester = :Q4)")
            .ofExam("examid"),
        open("ExamScoreProvider", Staff, "Select * from ExamScore where (Examid = :Q1) order by Userid")
            .ofExam("Q1"),
        apply("ExamScoreProvider", Staff, "Select * from ExamScore where (Examid = :Q1) order by Userid")
            .ofExam("Examid"),
        open("ExamScoreProvider", Staff | Student,
             "Select * From ExamScore where (Userid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3)")
            .ofExam("Examid", Teacher | Bank)
            .own("Q1"),
        open("XumexamidProvider", Staff | Student,
             "Select * from xumexamid where (ExamYear = :Q1) and (Semester = :Q2) and (ExamCheck = :Q3)")
            .unboundBecause("the exams that allow a review; a student's rows lose the bank code"),
        open("XumexamidProvider", Staff,
             "Select * from xumexamid where (ExamYear = :Q1) and (Semester = :Q2)  and  (Creatorid =:Q3) "
             "order by CourseName")
            .ofExam("examid"),
        apply("XumexamidProvider", Staff,
              "Select * from xumexamid where (ExamYear = :Q1) and (Semester = :Q2)  and  (Creatorid =:Q3) "
              "order by CourseName")
            .ofExam("examid"),
        open("DSPExamAnsScore", Staff, "Select * from ExamAnsScore where (Examid = :Q1)").ofExam("Q1"),
        apply("DSPExamAnsScore", Staff, "Select * from ExamAnsScore where (Examid = :Q1)").ofExam("Examid"),
        open("ExamCheckProvider", Staff,
             "Select * From ExamCheck where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3) "
             "order by Userid")
            .ofExam("Q1"),
        apply("ExamCheckProvider", Staff,
              "Select * From ExamCheck where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3) "
              "order by Userid")
            .ofExam("Examid"),
        open("ExamFillAnswerProvider", Staff,
             "Select * From ExamFillAnswer where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = "
             ":Q3) Order by Userid")
            .ofExam("Q1"),
        apply("ExamFillAnswerProvider", Staff,
              "Select * From ExamFillAnswer where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = "
              ":Q3) Order by Userid")
            .ofExam("examid"),
        open("DSPExamAnsScore", Staff,
             "select * from ExamAnsScore where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3) "
             "Order by Userid")
            .ofExam("Q1"),
        apply("DSPExamAnsScore", Staff,
              "select * from ExamAnsScore where (Examid = :Q1) and (ExamYear = :Q2) and (ExamSemester = :Q3) "
              "Order by Userid")
            .ofExam("Examid"),
        open("XumexamidProvider", Staff,
             "Select * from xumexamid where (ExamYear = :Q1) and (Semester = :Q2) and (Creatorid =:Q3) and "
             "(Examid =:Q4) and (Examidkey = :Q5)")
            .ofExam("Q4"),
        apply("XumexamidProvider", Staff,
              "Select * from xumexamid where (ExamYear = :Q1) and (Semester = :Q2) and (Creatorid =:Q3) and "
              "(Examid =:Q4) and (Examidkey = :Q5)")
            .ofExam("examid"),
        open("DSPExamFill", Staff, "Select * from ExamFill where (Examid = :Q1) order by idseq Asc")
            .ofExam("Q1"),
        apply("DSPExamFill", Staff, "Select * from ExamFill where (Examid = :Q1) order by idseq Asc")
            .ofExam("examid"),
        open("TempExamProvider", Staff, "Select * from TempExam where (examid = :Q1) and (Creatorid = :Q2)")
            .ofExam("Q1"),
        apply("TempExamProvider", Staff, "Select * from TempExam where (examid = :Q1) and (Creatorid = :Q2)")
            .ofExam("examid"),
        open("ExamitemProvider", Staff, "Select * from Examitem where (Examid = :Q1) and (Creatorid = :Q2)")
            .ofExam("Q1"),
        apply("ExamitemProvider", Staff, "Select * from Examitem where (Examid = :Q1) and (Creatorid = :Q2)")
            .ofExam("examid"),
        open("XumexamidProvider", Staff, "Select * from xumexamid where (Examid =:Q1)  and (CreatorId = :Q2)")
            .ofExam("Q1"),
        apply("XumexamidProvider", Staff,
              "Select * from xumexamid where (Examid =:Q1)  and (CreatorId = :Q2)")
            .ofExam("examid"),
        execute("TempExamProvider", Staff, "Delete from TempExam where (id = :Q1) and (creatorid =:Q2)")
            .own("Q2", Office | Admin),
        execute("TempExamProvider", Staff, "Delete from TempExam where (examid = :Q1) and (creatorid = :Q2)")
            .ofExam("Q1"),
        open("ExamCourseProvider", Staff,
             "Select * from Examcourse where (userid = :Q1) and (syear = :Q2) and (sem = :Q3)")
            .own("Q1", Office | Admin),
        apply("ExamCourseProvider", Staff,
              "Select * from Examcourse where (userid = :Q1) and (syear = :Q2) and (sem = :Q3)")
            .own("userid", Office | Admin),
        open("XumexamidProvider", Staff,
             "Select * from xumexamid where (Creatorid =:Q1) order by examid Desc")
            .ofExam("examid"),
        apply("XumexamidProvider", Staff,
              "Select * from xumexamid where (Creatorid =:Q1) order by examid Desc")
            .ofExam("examid"),
        open("XumexamidProvider", Staff, "Select * from xumexamid where (examid = :Q1)").ofExam("Q1"),
        apply("XumexamidProvider", Staff, "Select * from xumexamid where (examid = :Q1)").ofExam("examid"),
        open("XumexamidProvider", Staff,
             "Select * from xumexamid where (Teacherid = :Q1) and (Creatorid = :Q2)")
            .ofExam("examid"),
        apply("XumexamidProvider", Staff,
              "Select * from xumexamid where (Teacherid = :Q1) and (Creatorid = :Q2)")
            .ofExam("examid"),
        open("ExamFillItemProvider", Staff, "Select * from ExamFillitem Where (Examid = :Q1)").ofExam("Q1"),
        apply("ExamFillItemProvider", Staff, "Select * from ExamFillitem Where (Examid = :Q1)")
            .ofExam("Examid"),
        apply("DSPExamFill", Staff, "Select * from ExamFill Where (Examid = :Q1) order by idseq")
            .ofExam("examid"),
        apply("ExamAnsProvider", Staff, "Select * from ExamAns Where (Examid = :Q1) order by idseq")
            .ofExam("examid"),
        open("ExamScoreProvider", Staff, "Select * from ExamScore where Examid = :Q1 order by Userid")
            .ofExam("Q1"),
        apply("ExamScoreProvider", Staff, "Select * from ExamScore where Examid = :Q1 order by Userid")
            .ofExam("Examid"),
        open("DSPExamOrderSequence", Staff, "Select top 1 * from ExamOrderSequence where Examid = :Q1")
            .ofExam("Q1"),
        apply("DSPExamOrderSequence", Staff, "Select top 1 * from ExamOrderSequence where Examid = :Q1")
            .ofExam("Examid"),
        open("ExamitemProvider", Staff, "Select * from Examitem where (Examid = :Q1) order by id Asc ")
            .ofExam("Q1"),
        apply("ExamitemProvider", Staff, "Select * from Examitem where (Examid = :Q1) order by id Asc ")
            .ofExam("examid"),
        open("ExamCourseUserProvider", Staff,
             "Select * from ExamCourseUser Where (SeqNo = :Q1) and (syear = :Q2) and (Sem = :Q3) order by "
             "userid"),
        open("DSPExamLog", Staff, "Select * from ExamLog where (Examid = :Q1)").ofExam("Q1"),
        open("ExamUserProvider", Staff, "Select * from ExamUser where Userid = :Q1"),
        open("ExamUserProvider", Teacher | Admin,
             "Select Userid, UserName from ExamUser where (Userid = :Q1) and (Userid in (Select Userid from "
             "ExamCourseUser where SeqNo in (Select CourseID from XumExamid where Examid = :Q2)))")
            .ofExam("Q2"),
        apply("ExamImageProvider", Staff,
              "Select * from Examimage where (Creatorid = :Q1) and (Examid = :Q2)")
            .ofExam("examid"),
        open("XumexamidProvider", Staff,
             "Select * from xumexamid where (Examdate >= :Q1) and  (Examdate < :Q2) order by Examdate")
            .ofExam("examid"),
        apply("XumexamidProvider", Staff,
              "Select * from xumexamid where (Examdate >= :Q1) and  (Examdate < :Q2) order by Examdate")
            .ofExam("examid"),
        apply("DSPExamFill", Staff, "Select * from ExamFill where Examid = :Q1").ofExam("examid"),
        apply("ExamAnsProvider", Staff, "Select * from ExamAns where Examid = :Q1").ofExam("examid"),
        open("XumexamidProvider", Staff,
             "Select * from xumexamid where (Creatorid = :Q1) order by examdate desc")
            .ofExam("examid"),
        apply("XumexamidProvider", Staff,
              "Select * from xumexamid where (Creatorid = :Q1) order by examdate desc")
            .ofExam("examid"),
        open("XumexamidProvider", Staff,
             "Select * from xumexamid where (examdate > :Q1) order by examdate desc")
            .ofExam("examid"),
        apply("XumexamidProvider", Staff,
              "Select * from xumexamid where (examdate > :Q1) order by examdate desc")
            .ofExam("examid"),
        open("TempExamProvider", Staff,
             "Select * from TempExam where (examid = :Q1) and (Creatorid = :Q2) order by Question")
            .ofExam("Q1"),
        open("TempExamProvider", Staff, "Select * from TempExam where examid = :Q1").ofExam("Q1"),

        // Item analysis, the printed paper's composition, the picture library and upload, and the
        // score query of a user's own results.
        open("ExamitemProvider", Staff, "Select * from Examitem where Examid = :Q1 order by id").ofExam("Q1"),
        apply("ExamitemProvider", Staff, "Select * from Examitem where Examid = :Q1 order by id")
            .ofExam("examid"),
        open("ExamImageProvider", Staff,
             "Select * from Examimage where (examid = :Q1) and (CFACategory = :Q2)")
            .ofExam("Q1"),
        open("DSPExamFill", Staff,
             "Select * from ExamFIll Where (Examid = :Q1) and (ExamYear =:Q2) and (ExamSemester = :Q3)")
            .ofExam("Q1"),
        open("ExamCheckProvider", Staff, "Select * from ExamCheck where (Examid = :Q1) order by Examitemid")
            .ofExam("Q1"),
        open("DSPExamClick", Staff, "Select * from ExamClick where (Examid = :Q1) order by id").ofExam("Q1"),
        open("ExamitemProvider", Staff, "Select * from Examitem where (Examid = :Q1) order by CorrectR Desc")
            .ofExam("Q1"),
        apply("ExamitemProvider", Staff, "Select * from Examitem where (Examid = :Q1) order by CorrectR Desc")
            .ofExam("examid"),
        open("ExamScoreProvider", Staff, "Select * from ExamScore where userid = :Q1 and Examid = :Q2")
            .ofExam("Q2"),
        open("DSPExamClick", Staff,
             "Select * from ExamClick where (Userid =:Q1) and (examid = :Q2) order By id, ClickTime Desc")
            .ofExam("Q2"),
        open("DSPExamOrderSequence", Staff,
             "Select * from ExamOrderSequence where Examid = :Q1 order by Examtime")
            .ofExam("Q1"),
        open("ExamScoreProvider", Student | Staff,
             "Select * from ExamScore where (Userid = :Q1) and (ExamCategory = :Q2) and (ExamYear = :Q3) "
             "order by Examdate desc")
            .own("Q1", Office | Admin),
        // A teacher's own pictures; the upload's look for other rows that use a picture only reads.
        open("ExamImageProvider", Staff, "Select TOP 5 * from Examimage where (Creatorid = :Q1)")
            .own("Q1", Office | Admin),
        apply("ExamImageProvider", Staff, "Select TOP 5 * from Examimage where (Creatorid = :Q1)")
            .own("creatorid", Office | Admin),
        open("ExamitemProvider", Staff, "Select * from Examitem where (isimage = :Q1) and (id <> :Q2)")
            .unboundBecause("the upload asks whether other items use a picture"),
        open("TempExamProvider", Staff, "Select * from TempExam where isimage = :Q1")
            .unboundBecause("the upload asks whether other items use a picture"),
        open("NaExamProvider", Staff, "Select * from NaExam where isimage = :Q1"),
        open("ExamImageProvider", Staff, "Select * from ExamImage where (Examid = :Q1) and (ImageCode = :Q2)")
            .ofExam("Q1"),
        apply("ExamImageProvider", Staff,
              "Select * from ExamImage where (Examid = :Q1) and (ImageCode = :Q2)")
            .ofExam("examid"),
        open("ExamAnsProvider", Staff, "Select * from ExamAns Where Examid = :Q1 order by idseq")
            .ofExam("Q1"),
        apply("ExamAnsProvider", Staff, "Select * from ExamAns Where Examid = :Q1 order by idseq")
            .ofExam("examid"),

        call(Staff, "TServerMethods1.SaveExamPicture")
            .onTable("ExamImageProvider")
            .ofExam("examid", Teacher | Bank),
        call(Staff, "TServerMethods1.CheckExamComKey"),
        apply("XumexamidProvider", Staff, "Select * from xumexamid where examid = :Q1").ofExam("examid"),

        apply("ExamFillItemProvider", Staff, "Select * from ExamFillItem where Examid = :Q1")
            .ofExam("Examid"),
        apply("TempExamProvider", Staff, "Select * from tempExam where examid = :Q1").ofExam("examid"),
        open("ExamScoreProvider", Staff, "Select * from ExamScore Where Examid = :Q1 order by Score Desc")
            .ofExam("Q1"),

        // The national-exam bank input: one paper (or one chapter of it) listed, its items edited,
        // deleted and uploaded, and the pictures its items share.
        open("NaExamProvider", Bank | Admin,
             "Select * from NaExam where (Dept = :Q1) and (year = :Q2) and (course = :Q3)  and (type = :Q4)"),
        apply(
            "NaExamProvider", Bank | Admin,
            "Select * from NaExam where (Dept = :Q1) and (year = :Q2) and (course = :Q3)  and (type = :Q4)"),
        open("NaExamProvider", Bank | Admin,
             "Select * from NaExam where (Dept = :Q1) and (year = :Q2) and (course = :Q3)  and (type = :Q4) "
             "and (chapter = :Q5)"),
        apply("NaExamProvider", Bank | Admin,
              "Select * from NaExam where (Dept = :Q1) and (year = :Q2) and (course = :Q3)  and (type = :Q4) "
              "and (chapter = :Q5)"),
        open("NaExamProvider", Bank | Admin, "Select * from NaExam where (isimage = :Q1) and (id <> :Q2)"),
        open("ExamitemProvider", Bank | Admin, "Select * from Examitem where isimage = :Q1")
            .unboundBecause("the upload asks whether other items use a picture"),

        // The exam-setting page's search of the item banks (a ticked item and a picture are read by
        // their id, as the update-error dialog reads a row).
        open("ExamitemProvider", Teacher | Admin,
             "Select Top 150 * from Examitem where (Category Like :Q1 escape '!') and (Creatorid = :Q2)")
            .own("Q2", Admin),
        open("ExamitemProvider", Teacher | Admin,
             "Select Top 100 * from Examitem where (Category like :Q1 escape '!') order by newid()")
            .unboundBecause("the item banks are drawn from behind the question-bank code"),
        open("ExamImageProvider", Teacher | Admin,
             "Select * from Examimage where (id = :Q1) and (Examid = :Q2)")
            .unboundBecause("the pictures of the items the bank search shows"),

        // The data module's exam delete cascade.
        open("ExamitemProvider", Teacher | Admin, "Select * from Examitem where (Examid = :Q1)").ofExam("Q1"),
        apply("ExamitemProvider", Teacher | Admin, "Select * from Examitem where (Examid = :Q1)")
            .ofExam("examid")
            .only(Deletes),
    };
    addBankSearches(&r, Teacher | Admin);
    addConflictReads(&r);
    addPaperVersions(&r, Examinee, "Select * from Examitem where (examid = :Q1) ");
    addPaperVersions(&r, Proctor | Staff, "SELECT * FROM EXAMITEM WHERE EXAMID = :Q1 ");
    return r;
}

QString key(Kind kind, const QString &provider, const QString &text)
{
    // A method is found by its name alone, whatever packet it carries.
    return QString::number(int(kind)) + QLatin1Char('|') +
           (kind == Kind::Call ? QString() : provider.toLower()) + QLatin1Char('|') + normalised(text);
}

bool isPunctuation(QChar c)
{
    return QStringLiteral("(),=<>*+-/").contains(c);
}

} // namespace

Statement Statement::own(const char *userParameterOrColumn, unsigned notBound) const
{
    Statement s = *this;
    s.ownUser = userParameterOrColumn;
    s.unbound = notBound;
    return s;
}

Statement Statement::onTable(const char *packetProvider) const
{
    Statement s = *this;
    s.provider = packetProvider;
    return s;
}

Statement Statement::with(Effect what) const
{
    Statement s = *this;
    s.effect = what;
    return s;
}

Statement Statement::writing(const char *fields) const
{
    Statement s = *this;
    s.writable = fields;
    return s;
}

Statement Statement::comparingPassword(const char *parameter) const
{
    Statement s = *this;
    s.password = parameter;
    return s;
}

Statement Statement::requiring(const char *fieldIsValue) const
{
    Statement s = *this;
    s.requires = fieldIsValue;
    return s;
}

Statement Statement::ofExam(const char *parameterOrColumn, unsigned bound) const
{
    Statement s = *this;
    s.exam = parameterOrColumn;
    s.examBound = bound;
    return s;
}

Statement Statement::verifying(Verify what) const
{
    Statement s = *this;
    s.verify = what;
    return s;
}

Statement Statement::unboundBecause(const char *reason) const
{
    Statement s = *this;
    s.freely = reason;
    return s;
}

Statement Statement::whilePaper(Paper stands) const
{
    Statement s = *this;
    s.paper = stands;
    return s;
}

Statement Statement::only(unsigned changeKinds) const
{
    Statement s = *this;
    s.changes = changeKinds;
    return s;
}

Statement open(const char *provider, unsigned callers, const char *text)
{
    return make(Kind::Open, provider, callers, text);
}

Statement execute(const char *provider, unsigned callers, const char *text)
{
    return make(Kind::Execute, provider, callers, text);
}

Statement apply(const char *provider, unsigned callers, const char *text)
{
    return make(Kind::Apply, provider, callers, text);
}

Statement call(unsigned callers, const char *method)
{
    return make(Kind::Call, "", callers, method);
}

QString normalised(const QString &text)
{
    QString out;
    out.reserve(text.size());
    QChar quote;
    bool blank = false;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty() && !isPunctuation(c) && !isPunctuation(out.back()))
            out += QLatin1Char(' ');
        blank = false;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        out += c.unicode() < 128 ? c.toLower() : c;
    }
    static const QRegularExpression rowCount(QStringLiteral("\\btop [0-9]+"));
    out.replace(rowCount, QStringLiteral("top #"));
    return out;
}

int topCount(const QString &text)
{
    static const QRegularExpression count(QStringLiteral("\\btop\\s+([0-9]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = count.match(text);
    bool ok = false;
    const int rows = match.hasMatch() ? match.captured(1).toInt(&ok) : -1;
    return match.hasMatch() && !ok ? std::numeric_limits<int>::max() : rows;
}

const QVector<Statement> &all()
{
    static const QVector<Statement> statements = build();
    return statements;
}

const Statement *find(Kind kind, const QString &provider, const QString &text)
{
    static const QHash<QString, const Statement *> byKey = [] {
        QHash<QString, const Statement *> keyed;
        for (const Statement &s : all())
            keyed.insert(key(s.kind, QString::fromLatin1(s.provider), QString::fromLatin1(s.text)), &s);
        return keyed;
    }();
    return byKey.value(key(kind, kind == Kind::Call ? QString() : provider, text));
}

unsigned roleCaller(int role)
{
    switch (role) {
    case 1:
        return Student;
    case 2:
        return Teacher;
    case 3:
        return Bank;
    case 4:
        return Office;
    case 5:
        return Admin;
    }
    return 0;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Open:
        return QStringLiteral("open");
    case Kind::Execute:
        return QStringLiteral("execute");
    case Kind::Apply:
        return QStringLiteral("apply");
    case Kind::Call:
        return QStringLiteral("call");
    }
    return {};
}

} // namespace xumexam::StatementRegistry
