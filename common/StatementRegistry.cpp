/*
 * Builds the table of the statements and server methods a client may send, each with its callers
 * and the rules on its rows, and looks requests up in it. The table is put together once, on first
 * use: a hand-written list, then entries generated from the bank searches, the catalogue, the
 * practice draws and the paper orders. Lookup reduces kind, provider and text to one key, so that
 * case, blanks and row counts make no difference. The rules are recorded here as data, for the
 * code that handles a request to apply. Generated texts live in static vectors, so that pointers
 * to them last as long as the table.
 */
#include "StatementRegistry.h"

#include "BankKeywordSearch.h"
#include "Catalogue.h"
#include "NameMatch.h"
#include "PaperOrder.h"
#include "statements/AdminStatements.h"
#include "statements/AuthoringStatements.h"
#include "statements/CheckingStatements.h"
#include "statements/DataStatements.h"
#include "statements/ExamStatements.h"
#include "statements/PracticeStatements.h"
#include "statements/ShellStatements.h"

#include <QHash>
#include <QRegularExpression>

#include <limits>

namespace xumexam::StatementRegistry {

namespace {

// Common start of the four functions open(), execute(), apply() and call(): it sets what a
// statement must have and leaves the rules to the chained builders. callers is a bit mask, so one
// entry can serve several groups, as Staff | Proctor does.
Statement make(Kind kind, const char *provider, unsigned callers, const char *text)
{
    // The braces value-initialise the struct: a member without a default of its own starts as zero
    // or null, not as whatever was in memory. A rule that is not chained on can therefore be told
    // from one that is.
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
    // Versions count from 1, as clause() expects; 0 or 31 would give an empty clause and register
    // the bare base text. build() calls this twice, so the static vector ends up with 60 texts, 30
    // for each base.
    for (int version = 1; version <= PaperOrder::Count; ++version) {
        // The clause is joined straight on, with no blank put between, so the base text has to end
        // in a blank or in a character such as ")" that needs none. Version 1 adds "order by
        // OrderbyB", version 30 "order by OrderbyA".
        texts << QByteArray(base) + PaperOrder::clause(version).toLatin1();
        // constData() points into the byte array's own heap block. When the vector grows, the
        // array objects move but those blocks do not, so the pointers handed out for earlier
        // versions stay valid as long as no stored text is altered.
        out->append(open("ExamitemProvider", callers, texts.last().constData()).ofExam("Q1"));
    }
}

// The keyword searches of the item banks on the exam-setting page, for each count of keywords
// and each joiner.
void addBankSearches(QVector<Statement> *out, unsigned callers)
{
    // toLatin1() returns a temporary that would be gone at the end of its statement. Stored here,
    // its characters last as long as the table that refers to them.
    static QVector<QByteArray> texts;
    for (const QString &text : BankKeywordSearch::all()) {
        texts << text.toLatin1();
        // The provider is read off the text itself, and the test is exact about case and blanks. A
        // search that wrote "NaExam" instead of "Naexam" would be registered under
        // ExamitemProvider and not be found under NaExamProvider.
        const bool bank = text.contains(QLatin1String(" Naexam "));
        out->append(open(bank ? "NaExamProvider" : "ExamitemProvider", callers, texts.last().constData())
                        .unboundBecause("the item banks are searched across exams"));
    }
}

// The practice's draws of bank items: each read, and the same statement's write of the drawn
// items' use and miss counts.
void addPracticeDraws(QVector<Statement> *out, unsigned callers)
{
    // The 100 stands for any row count, since normalised() turns it into "#": a request for "Top
    // 20" finds the same entry. topCount() tells how many rows a request really asks for.
    static const char *const draws[] = {
        "Select top 100 * from NaExam where (Year = :Q1) and (Course =:Q2) and (Type = :Q3)",
        "Select Top 100 * from NaExam where (Course =:Q1) order by Newid()",
        "Select Top 100 * from NaExam where (Question Like :Q1 escape '!') order by Newid()",
        "Select Top 100 * from NaExam where (Question Like :Q1 escape '!') and (Question Like :Q2 escape "
        "'!') order by Newid()",
        "Select Top 100 * from NaExam where (Question Like :Q1 escape '!') or (Question Like :Q2 escape "
        "'!') order by Newid()",
    };
    // Each draw gives two entries with the same text, ten in all. They do not collide in find(),
    // because the kind is part of the key.
    for (const char *text : draws) {
        out->append(open("NaExamProvider", callers, text));
        // The chain keeps the write narrower than the read: the entry names the two counters as
        // the fields to write and allows Modifies, leaving out Inserts and Deletes. Dropping a
        // link would widen what is recorded for everyone who may draw.
        out->append(apply("NaExamProvider", callers, text)
                        .writing("usedN,Wrongn")
                        .only(Modifies)
                        .verifying(Verify::PracticeCounters));
    }
}

// The update-error dialog's read of a refused row as the server holds it, by its key or row id.
void addConflictReads(QVector<Statement> *out)
{
    // texts and names grow on each pass, even when the read turns out to be registered already;
    // examColumns grows only when an entry is added. In all three, last() is the value stored for
    // the provider at hand.
    static QVector<QByteArray> texts;
    // Going through the catalogue gives a table added there its row read without a new line in
    // build(). The table is used directly, so each name that providers() lists needs one behind
    // it.
    for (const QString &provider : Catalogue::providers()) {
        const TableDef *table = Catalogue::tableForProvider(provider);
        texts << table->rowRead().toLatin1();
        // A static inside the loop is created once, on the first pass, and keeps its contents over
        // the later ones.
        static QVector<QByteArray> names;
        names << provider.toLatin1();
        // A statement registered already keeps its own rule.
        if (!std::any_of(out->cbegin(), out->cend(), [&](const Statement &s) {
                // Only Open entries count, so an apply with the same text does not hide the read.
                // Comparing normalised texts lets a hand-written read match rowRead() despite
                // other case or blanks. The point of the test is that a second entry with an equal
                // key would take the place of the first in find(), and with it the callers and
                // rules chosen there.
                return s.kind == Kind::Open && normalised(QString::fromLatin1(s.text)) ==
                                                   normalised(QString::fromLatin1(texts.last()));
            })) {
            // Null for a table that has no such column; its row read is then added without an exam
            // rule.
            const FieldDef *exam = table->field(QStringLiteral("examid"));
            static QVector<QByteArray> examColumns;
            // The name is kept as the catalogue spells it, in bytes that outlive this pass. For a
            // table without the column an empty array is stored, which the entry does not use.
            examColumns << (exam ? exam->name.toLatin1() : QByteArray());
            // read stays as it is: ofExam() hands back a changed copy, and the next line appends
            // either that copy or read itself. ofExam() gets no mask there, so the default of its
            // declaration holds.
            const Statement read = open(names.last().constData(), Staff | Proctor, texts.last().constData());
            out->append(exam ? read.ofExam(examColumns.last().constData()) : read);
        }
    }
}

// Puts the table together; all() calls it once. An open and an apply of one text are separate
// entries, so reading and writing are granted apart: ExamCheckOfPaper may be opened by Staff |
// Student but applied by Staff alone. Where two entries share kind, provider and normalised text,
// find() knows only the later one, so a further group of callers belongs in the mask of the
// existing entry, not in a second one.
QVector<Statement> build()
{
    // Registering a statement: one line of its kind, provider, callers and text, as the client
    // writes it, with .own(...) where a student may name only their own rows.
    QVector<Statement> r{
        // Before a session: what the login form needs.
        call(Everyone, statements::GetServerTimeMethod),
        call(Everyone, "TServerMethods1.GetVersion"),
        call(Everyone, "TServerMethods1.EndSession").with(Effect::EndsSession),
        call(Everyone, "TServerMethods1.CheckProctorPassword").with(Effect::ChecksProctor),
        call(Everyone, "TServerMethods1.CheckStaffCode").with(Effect::ChecksStaffCode),
        open("ExamDeptProvider", Everyone, statements::ExamDeptOtherThan),
        open("ExamUserProvider", Everyone, statements::ExamUserByIdAndPassword)
            .with(Effect::OpensSession)
            .comparingPassword("Q2"),
        open("ExamUserProvider", Everyone, statements::ExamUserByIdAndSid).with(Effect::OpensResetSession),
        call(Reset, "TServerMethods1.MailNewPassword").with(Effect::MailsNewPassword),

        // The login's and the menu's track rows; an administrator acting as another user writes theirs.
        open("DSPExamTrack", Student | Staff | Member, statements::ExamTrackNewRowOfUser).own("Q1", 0),
        apply("DSPExamTrack", Student | Staff | Member, statements::ExamTrackNewRowOfUser)
            .own("userid", 0)
            .only(Inserts),
        open("DSPExamTrack", Student | Staff | Member, statements::ExamTrackNewRow),
        apply("DSPExamTrack", Student | Staff | Member, statements::ExamTrackNewRow)
            .own("userid", Admin)
            .only(Inserts),

        // The password change, on the user's own row only, and the exam office's "學生新密碼".
        open("ExamUserProvider", Student | Staff, statements::ExamUserByIdAndOldPassword)
            .own("Q1", 0)
            .comparingPassword("Q2"),
        apply("ExamUserProvider", Student | Staff, statements::ExamUserByIdAndOldPassword)
            .own("userid", 0)
            .writing("userpwd")
            .only(Modifies),
        open("ExamUserProvider", Office | Admin, statements::ExamUserForOffice),
        apply("ExamUserProvider", Office | Admin, statements::ExamUserForOffice)
            .writing("userid,usertype,userpwd")
            .only(Inserts | Modifies),

        // The login form's exam-office panels, behind the proctor password.
        open("DSPExamLog", Proctor, statements::ExamLogForOffice).own("Q2"),
        apply("DSPExamLog", Proctor, statements::ExamLogForOffice).own("Userid").only(Deletes),
        open("XumexamidProvider", Proctor, statements::XumexamidForOfficeByExamAndKey),
        open("XumexamidProvider", Proctor, statements::XumexamidForOfficeByKeyAndExam),
        open("ExamDelayProvider", Proctor, statements::ExamDelayForOffice).own("Q1"),
        apply("ExamDelayProvider", Proctor, statements::ExamDelayForOffice)
            .own("Userid")
            .only(Inserts | Modifies),

        // The exam monitor: each table read once for the whole exam, never per candidate.
        open("XumexamidProvider", Office | Admin, statements::XumexamidMonitored).ofExam("Q1"),
        open("ExamCourseUserProvider", Office | Admin, statements::ExamCourseUserIdsOfCourse),
        open("ExamUserProvider", Office | Admin, statements::ExamUserNamesOfCourse),
        open("DSPExamTrack", Office | Admin, statements::ExamTrackLatestLoginsOfCourse),
        open("DSPExamTrack", Office | Admin, statements::ExamTrackLoginsSince),
        open("DSPExamLog", Office | Admin, statements::ExamLogEntriesOfExam).ofExam("Q1"),
        open("ExamDelayProvider", Office | Admin, statements::ExamDelayTimesOfExam).ofExam("Q1"),
        open("ExamScoreProvider", Office | Admin, statements::ExamScoreHandInsOfExam).ofExam("Q1"),
        open("DSPExamBackupChoice", Office | Admin, statements::ExamBackupChoiceTally).ofExam("Q1"),
        open("DSPExamBackupChoice", Office | Admin, statements::ExamBackupChoiceTallySince).ofExam("Q1"),
        open("DSPExamBackupFill", Office | Admin, statements::ExamBackupFillTally).ofExam("Q1"),
        open("DSPExamBackupFill", Office | Admin, statements::ExamBackupFillTallySince).ofExam("Q1"),
        open("DSPExambackupAns", Office | Admin, statements::ExamBackupAnsTally).ofExam("Q1"),
        open("DSPExambackupAns", Office | Admin, statements::ExamBackupAnsTallySince).ofExam("Q1"),

        // Choosing an exam, consenting and starting it.
        open("XumexamidProvider", Examinee, statements::OpenExamsOfSemester)
            .unboundBecause("the semester's exam listing; a student's rows lose the exams' codes"),
        open("XumexamidProvider", Examinee, statements::OpenExamsOfSemesterInWindow)
            .unboundBecause("the semester's exam listing; a student's rows lose the exams' codes"),
        open("XumexamidProvider", Examinee, statements::XumexamidByExamid)
            .ofExam("Q1", Student)
            .unboundBecause("staff try any exam as a candidate"),
        open("ExamCourseUserProvider", Examinee, statements::EnrolmentOfCandidate).own("Q2", Office | Admin),
        // The version the attempt already has, read at every entry and at the proctor's restart.
        open("DSPExamOrderSequence", Examinee | Proctor, statements::ExamOrderSequenceOfCandidate)
            .ofExam("Q1", Teacher)
            .own("Q2"),
        open("DSPExamOrderSequence", Examinee, statements::NoExamOrderSequence)
            .unboundBecause("reads no row"),
        apply("DSPExamOrderSequence", Examinee, statements::NoExamOrderSequence)
            .ofExam("Examid", Student)
            .own("Userid", Office | Admin)
            .only(Inserts),
        open("ExamImageProvider", Examinee, statements::PictureIdsOfPaper).ofExam("Q1"),
        open("ExamImageProvider", Examinee | Staff, statements::ExamimageById)
            .ofExam("examid", Student)
            .unboundBecause("the bank search shows pictures of other teachers' items"),
        open("ExamImageProvider", Examinee | Staff, statements::ExamimageOfCreatorAndExam).ofExam("Q2"),
        call(Examinee | Staff, "TServerMethods1.GetExamimageid")
            .onTable("ExamImageProvider")
            .ofExam("examid", Student)
            .unboundBecause("the bank search shows pictures of other teachers' items"),
        open("DSPExamLog", Examinee, statements::ExamLogOfCandidate).own("Q2", Office | Admin),
        apply("DSPExamLog", Examinee, statements::ExamLogOfCandidate)
            .ofExam("Examid", Student)
            .own("Userid", Office | Admin)
            .only(Inserts | Modifies),
        open("DSPExamClick", Examinee, statements::ExamClickOfCandidate).own("Q2", Office | Admin),
        apply("DSPExamClick", Examinee, statements::ExamClickOfCandidate)
            .ofExam("Examid", Student)
            .own("userid", Office | Admin),

        // The paper's parts.
        open("ExamFillItemProvider", Examinee, statements::ExamFillitemOfExam).ofExam("Q1"),
        open("DSPExamFill", Examinee, statements::ExamFillOfExamByIdseq).ofExam("Q1"),
        open("DSPExamFill", Examinee, statements::ExamFillOfExam).ofExam("Q1"),
        open("ExamAnsProvider", Examinee, statements::ExamAnsOfExamByIdseq).ofExam("Q1"),
        open("ExamAnsProvider", Examinee, statements::ExamAnsOfExam).ofExam("Q1"),

        // Backups, their recovery and the time-up's granted time (used up by deleting it).
        open("DSPExamBackupChoice", Examinee, statements::ExamBackupChoiceOfCandidate)
            .own("Q2", Office | Admin),
        apply("DSPExamBackupChoice", Examinee, statements::ExamBackupChoiceOfCandidate)
            .ofExam("Examid", Student)
            .own("Userid", Office | Admin)
            .whilePaper(Paper::Open),
        open("DSPExamBackupFill", Examinee, statements::ExamBackupFillOfCandidate).own("Q2", Office | Admin),
        apply("DSPExamBackupFill", Examinee, statements::ExamBackupFillOfCandidate)
            .ofExam("Examid", Student)
            .own("Userid", Office | Admin)
            .whilePaper(Paper::Open),
        open("DSPExambackupAns", Examinee, statements::ExamBackupAnsOfCandidate).own("Q2", Office | Admin),
        apply("DSPExambackupAns", Examinee, statements::ExamBackupAnsOfCandidate)
            .ofExam("Examid", Student)
            .own("Userid", Office | Admin)
            .whilePaper(Paper::Open),
        open("DSPExamBackupChoice", Examinee, statements::ExamBackupChoiceOfCandidateInOrder)
            .own("Q2", Office | Admin),
        apply("DSPExamBackupChoice", Examinee, statements::ExamBackupChoiceOfCandidateInOrder)
            .ofExam("Examid", Student)
            .own("Userid", Office | Admin)
            .whilePaper(Paper::Open),
        open("DSPExamBackupFill", Examinee, statements::ExamBackupFillOfCandidateInOrder)
            .own("Q2", Office | Admin),
        apply("DSPExamBackupFill", Examinee, statements::ExamBackupFillOfCandidateInOrder)
            .ofExam("Examid", Student)
            .own("Userid", Office | Admin)
            .whilePaper(Paper::Open),
        open("DSPExambackupAns", Examinee, statements::ExamBackupAnsOfCandidateInOrder)
            .own("Q2", Office | Admin),
        apply("DSPExambackupAns", Examinee, statements::ExamBackupAnsOfCandidateInOrder)
            .ofExam("Examid", Student)
            .own("Userid", Office | Admin)
            .whilePaper(Paper::Open),
        open("ExamDelayProvider", Examinee, statements::ExamDelayOfCandidate).own("Q2", Office | Admin),
        apply("ExamDelayProvider", Examinee, statements::ExamDelayOfCandidate)
            .own("Userid", Office | Admin)
            .only(Deletes),

        // The hand-in: the answers frozen, then the exam's keys and the rows scored with them.
        call(Examinee, "TServerMethods1.HandIn").with(Effect::HandsIn),
        // The hand-in's rows, replaced as a whole.
        open("ExamCheckProvider", Examinee, statements::ExamCheckOfCandidate)
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("ExamCheckProvider", Examinee, statements::ExamCheckOfCandidate)
            .ofExam("Examid")
            .verifying(Verify::ChoiceResults)
            .whilePaper(Paper::HandedIn)
            .only(Inserts | Deletes)
            .own("Userid"),
        open("ExamFillAnswerProvider", Examinee, statements::ExamFillAnswerOfCandidate)
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("ExamFillAnswerProvider", Examinee, statements::ExamFillAnswerOfCandidate)
            .ofExam("examid")
            .verifying(Verify::FillResults)
            .whilePaper(Paper::HandedIn)
            .own("Userid"),
        open("DSPExamAnsScore", Examinee, statements::ExamAnsScoreOfCandidate)
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("DSPExamAnsScore", Examinee, statements::ExamAnsScoreOfCandidate)
            .ofExam("Examid")
            .verifying(Verify::EssayAnswers)
            .whilePaper(Paper::HandedIn)
            .own("Userid"),
        open("ExamScoreProvider", Examinee, statements::ExamScoreOfExamAndUser)
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("ExamScoreProvider", Examinee, statements::ExamScoreOfExamAndUser)
            .ofExam("Examid")
            .verifying(Verify::ChoiceTotal)
            .whilePaper(Paper::HandedIn)
            .own("Userid"),

        // The consent form's re-entry, behind the proctor password and a staff code.
        open("XumexamidProvider", Proctor, statements::ExamOfIdAndKey),
        open("ExamDelayProvider", Proctor, statements::ExamDelayOfUserAndExam).own("Q1"),
        apply("ExamDelayProvider", Proctor, statements::ExamDelayOfUserAndExam)
            .own("Userid")
            .only(Inserts | Modifies),

        // The national-exam practice: the subjects (the bank items drawn: addPracticeDraws) and the
        // practice's own score row.
        open("NaCourseProvider", Practising, statements::NaCourseOfDept),
        call(Practising, "TServerMethods1.MailPracticePaper").with(Effect::MailsPracticePaper),
        open("ExamScoreProvider", Practising, statements::PracticeScoresOfUser).own("Q1", Admin),
        apply("ExamScoreProvider", Practising, statements::PracticeScoresOfUser)
            .own("Userid", Admin)
            .only(Inserts)
            .requiring("ExamCategory=2")
            .verifying(Verify::PracticeScore),

        // The checking form (a student's review of a handed-in paper, the teachers' grading, the
        // merge and the report), the authoring forms and the exam settings.
        open("ExamCheckProvider", Staff | Student, statements::ExamCheckOfPaper)
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("ExamCheckProvider", Staff, statements::ExamCheckOfPaper).ofExam("Examid"),
        open("ExamitemProvider", Staff | Student, statements::ExamitemOfExam).ofExam("Q1"),
        apply("ExamitemProvider", Staff, statements::ExamitemOfExam).ofExam("examid"),
        open("ExamFillAnswerProvider", Staff | Student, statements::ExamFillAnswerOfPaperByIdseq)
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("ExamFillAnswerProvider", Staff, statements::ExamFillAnswerOfPaperByIdseq).ofExam("examid"),
        open("DSPExamFill", Staff | Student, statements::ExamFillOfExamAndTermByIdseq).ofExam("Q1"),
        apply("DSPExamFill", Staff, statements::ExamFillOfExamAndTermByIdseq).ofExam("examid"),
        open("ExamFillItemProvider", Staff | Student, statements::ExamFillItemOfExamAndTerm).ofExam("Q1"),
        apply("ExamFillItemProvider", Staff, statements::ExamFillItemOfExamAndTerm).ofExam("Examid"),
        open("DSPExamAnsScore", Staff | Student, statements::ExamAnsScoreOfPaper)
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("DSPExamAnsScore", Staff, statements::ExamAnsScoreOfPaper).ofExam("Examid"),
        open("ExamAnsProvider", Staff | Student, statements::ExamAnsOfCheckedExam).ofExam("Q1"),
        open("ExamScoreProvider", Staff | Student, statements::ExamScoreOfPaper)
            .ofExam("Q1", Teacher | Bank)
            .own("Q2"),
        apply("ExamScoreProvider", Staff, statements::ExamScoreOfPaper).ofExam("Examid"),
        apply("ExamImageProvider", Staff, statements::ExamimageById).own("creatorid", Office | Admin),
        open("ExamScoreProvider", Staff, statements::ExamScoreOfPaperBelowCombined).ofExam("Q1"),
        apply("ExamScoreProvider", Staff, statements::ExamScoreOfPaperBelowCombined).ofExam("Examid"),
        open("ExamitemProvider", Staff, statements::ExamitemById).ofExam("examid"),
        apply("ExamitemProvider", Staff, statements::ExamitemById).ofExam("examid"),
        open("ExamCheckProvider", Staff, statements::ExamCheckOfItemAndTerm).ofExam("Examid"),
        apply("ExamCheckProvider", Staff, statements::ExamCheckOfItemAndTerm).ofExam("Examid"),
        open("ExamCheckProvider", Staff, statements::ExamCheckOfItemAnswer).ofExam("Q1"),
        apply("ExamCheckProvider", Staff, statements::ExamCheckOfItemAnswer).ofExam("Examid"),
        open("ExamCheckProvider", Staff, statements::ExamCheckOfItem).ofExam("Examid"),
        apply("ExamCheckProvider", Staff, statements::ExamCheckOfItem).ofExam("Examid"),
        open("ExamCheckProvider", Staff, statements::ExamCheckOfExamAndUserid).ofExam("Q1"),
        apply("ExamCheckProvider", Staff, statements::ExamCheckOfExamAndUserid).ofExam("Examid"),
        open("ExamScoreProvider", Staff, statements::ExamScoreOfExam).ofExam("Q1"),
        apply("ExamScoreProvider", Staff, statements::ExamScoreOfExam).ofExam("Examid"),
        open("ExamFillAnswerProvider", Staff, statements::ExamFillAnswerOfPaper).ofExam("Q1"),
        apply("ExamFillAnswerProvider", Staff, statements::ExamFillAnswerOfPaper).ofExam("examid"),
        open("ExamScoreProvider", Staff, statements::ExamScoreOfExamByUseridForReport).ofExam("Q1"),
        apply("ExamScoreProvider", Staff, statements::ExamScoreOfExamByUseridForReport).ofExam("Examid"),
        open("ExamScoreProvider", Staff | Student, statements::ExamScoreOfUserAndTerm)
            .ofExam("Examid", Teacher | Bank)
            .own("Q1"),
        open("XumexamidProvider", Staff | Student, statements::XumexamidOfTermAllowingCheck)
            .unboundBecause("the exams that allow a review; a student's rows lose the exams' codes"),
        open("XumexamidProvider", Staff, statements::XumexamidOfTermAndCreatorByCourse).ofExam("examid"),
        apply("XumexamidProvider", Staff, statements::XumexamidOfTermAndCreatorByCourse).ofExam("examid"),
        open("DSPExamAnsScore", Staff, statements::ExamAnsScoreOfExam).ofExam("Q1"),
        apply("DSPExamAnsScore", Staff, statements::ExamAnsScoreOfExam).ofExam("Examid"),
        open("ExamCheckProvider", Staff, statements::ExamCheckOfExamAndTermByUserid).ofExam("Q1"),
        apply("ExamCheckProvider", Staff, statements::ExamCheckOfExamAndTermByUserid).ofExam("Examid"),
        open("ExamFillAnswerProvider", Staff, statements::ExamFillAnswerOfExamAndTermByUserid).ofExam("Q1"),
        apply("ExamFillAnswerProvider", Staff, statements::ExamFillAnswerOfExamAndTermByUserid)
            .ofExam("examid"),
        open("DSPExamAnsScore", Staff, statements::ExamAnsScoreOfExamAndTermByUserid).ofExam("Q1"),
        apply("DSPExamAnsScore", Staff, statements::ExamAnsScoreOfExamAndTermByUserid).ofExam("Examid"),
        open("XumexamidProvider", Staff, statements::XumexamidOfTermCreatorExamAndKey).ofExam("Q4"),
        apply("XumexamidProvider", Staff, statements::XumexamidOfTermCreatorExamAndKey).ofExam("examid"),
        open("DSPExamFill", Staff, statements::ExamFillOfExamByIdseqAsc).ofExam("Q1"),
        apply("DSPExamFill", Staff, statements::ExamFillOfExamByIdseqAsc).ofExam("examid"),
        open("TempExamProvider", Staff, statements::TempExamOfExamAndCreator).ofExam("Q1"),
        apply("TempExamProvider", Staff, statements::TempExamOfExamAndCreator).ofExam("examid"),
        open("ExamitemProvider", Staff, statements::ExamitemOfExamAndCreator).ofExam("Q1"),
        apply("ExamitemProvider", Staff, statements::ExamitemOfExamAndCreator).ofExam("examid"),
        open("XumexamidProvider", Staff, statements::XumexamidOfExamAndCreator).ofExam("Q1"),
        apply("XumexamidProvider", Staff, statements::XumexamidOfExamAndCreator).ofExam("examid"),
        execute("TempExamProvider", Staff, statements::TempExamDeleteOne).own("Q2", Office | Admin),
        execute("TempExamProvider", Staff, statements::TempExamDeleteOfExam).ofExam("Q1"),
        open("ExamCourseProvider", Staff, statements::ExamcourseOfUserAndTerm).own("Q1", Office | Admin),
        apply("ExamCourseProvider", Staff, statements::ExamcourseOfUserAndTerm).own("userid", Office | Admin),
        open("XumexamidProvider", Staff, statements::XumexamidOfCreatorByExamidDesc).ofExam("examid"),
        apply("XumexamidProvider", Staff, statements::XumexamidOfCreatorByExamidDesc).ofExam("examid"),
        open("XumexamidProvider", Staff, statements::XumexamidOfExamToEdit).ofExam("Q1"),
        apply("XumexamidProvider", Staff, statements::XumexamidOfExamToEdit).ofExam("examid"),
        open("XumexamidProvider", Staff, statements::XumexamidOfTeacherAndCreator).ofExam("examid"),
        apply("XumexamidProvider", Staff, statements::XumexamidOfTeacherAndCreator).ofExam("examid"),
        open("ExamFillItemProvider", Staff, statements::ExamFillitemOfEditedExam).ofExam("Q1"),
        apply("ExamFillItemProvider", Staff, statements::ExamFillitemOfEditedExam).ofExam("Examid"),
        apply("DSPExamFill", Staff, statements::ExamFillOfExamByIdseq).ofExam("examid"),
        apply("ExamAnsProvider", Staff, statements::ExamAnsOfExamByIdseq).ofExam("examid"),
        open("ExamScoreProvider", Staff, statements::ExamScoreOfExamByUserid).ofExam("Q1"),
        apply("ExamScoreProvider", Staff, statements::ExamScoreOfExamByUserid).ofExam("Examid"),
        open("DSPExamOrderSequence", Staff, statements::ExamOrderSequenceFirstOfExam).ofExam("Q1"),
        apply("DSPExamOrderSequence", Staff, statements::ExamOrderSequenceFirstOfExam).ofExam("Examid"),
        open("ExamitemProvider", Staff, statements::ExamitemOfExamByIdAsc).ofExam("Q1"),
        apply("ExamitemProvider", Staff, statements::ExamitemOfExamByIdAsc).ofExam("examid"),
        open("ExamCourseUserProvider", Staff, statements::ExamCourseUserOfCourseByUserid),
        open("DSPExamLog", Staff, statements::ExamLogOfExam).ofExam("Q1"),
        open("ExamUserProvider", Staff, statements::ExamUserById),
        open("ExamUserProvider", Teacher | Admin, statements::ExamUserNameOfCandidate).ofExam("Q2"),
        apply("ExamImageProvider", Staff, statements::ExamimageOfCreatorAndExam).ofExam("examid"),
        open("XumexamidProvider", Staff, statements::XumexamidOfDates).ofExam("examid"),
        apply("XumexamidProvider", Staff, statements::XumexamidOfDates).ofExam("examid"),
        apply("DSPExamFill", Staff, statements::ExamFillOfExam).ofExam("examid"),
        apply("ExamAnsProvider", Staff, statements::ExamAnsOfExam).ofExam("examid"),
        open("XumexamidProvider", Staff, statements::XumexamidOfCreatorByDateDesc).ofExam("examid"),
        apply("XumexamidProvider", Staff, statements::XumexamidOfCreatorByDateDesc).ofExam("examid"),
        open("XumexamidProvider", Staff, statements::XumexamidAfterDateByDateDesc).ofExam("examid"),
        apply("XumexamidProvider", Staff, statements::XumexamidAfterDateByDateDesc).ofExam("examid"),
        open("TempExamProvider", Staff, statements::TempExamOfExamAndCreatorByQuestion).ofExam("Q1"),
        open("TempExamProvider", Staff, statements::TempExamOfExam).ofExam("Q1"),

        // Item analysis, the printed paper's composition, the picture library and upload, and the
        // score query of a user's own results.
        open("ExamitemProvider", Staff, statements::ExamitemOfExamById).ofExam("Q1"),
        apply("ExamitemProvider", Staff, statements::ExamitemOfExamById).ofExam("examid"),
        open("ExamImageProvider", Staff, statements::ExamimageOfExamAndCategory).ofExam("Q1"),
        open("DSPExamFill", Staff, statements::ExamFillOfExamAndTerm).ofExam("Q1"),
        open("ExamCheckProvider", Staff, statements::ExamCheckOfExamByItem).ofExam("Q1"),
        open("DSPExamClick", Staff, statements::ExamClickOfExamById).ofExam("Q1"),
        open("ExamitemProvider", Staff, statements::ExamitemOfExamByCorrectRateDesc).ofExam("Q1"),
        apply("ExamitemProvider", Staff, statements::ExamitemOfExamByCorrectRateDesc).ofExam("examid"),
        open("ExamScoreProvider", Staff, statements::ExamScoreOfUserAndExam).ofExam("Q2"),
        open("DSPExamClick", Staff, statements::ExamClickOfUserAndExam).ofExam("Q2"),
        open("DSPExamOrderSequence", Staff, statements::ExamOrderSequenceOfExamByTime).ofExam("Q1"),
        open("ExamScoreProvider", Student | Staff, statements::ExamScoreOfUserCategoryAndYear)
            .own("Q1", Office | Admin),
        // A teacher's own pictures; the upload's look for other rows that use a picture only reads.
        open("ExamImageProvider", Staff, statements::ExamimageOfCreator).own("Q1", Office | Admin),
        apply("ExamImageProvider", Staff, statements::ExamimageOfCreator).own("creatorid", Office | Admin),
        open("ExamitemProvider", Staff, statements::ExamitemOtherUsingImage)
            .unboundBecause("the upload asks whether other items use a picture"),
        open("TempExamProvider", Staff, statements::TempExamUsingImage)
            .unboundBecause("the upload asks whether other items use a picture"),
        open("NaExamProvider", Staff, statements::NaExamUsingImage),
        open("ExamImageProvider", Staff, statements::ExamImageOfExamAndCode).ofExam("Q1"),
        apply("ExamImageProvider", Staff, statements::ExamImageOfExamAndCode).ofExam("examid"),
        open("ExamAnsProvider", Staff, statements::ExamAnsOfEditedExamByIdseq).ofExam("Q1"),
        apply("ExamAnsProvider", Staff, statements::ExamAnsOfEditedExamByIdseq).ofExam("examid"),

        call(Staff, "TServerMethods1.SaveExamPicture")
            .onTable("ExamImageProvider")
            .ofExam("examid", Teacher | Bank),
        call(Staff, "TServerMethods1.CheckExamComKey"),
        apply("XumexamidProvider", Staff, statements::XumexamidByExamid).ofExam("examid"),

        apply("ExamFillItemProvider", Staff, statements::ExamFillitemOfExam).ofExam("Examid"),
        apply("TempExamProvider", Staff, statements::TempExamOfExam).ofExam("examid"),
        open("ExamScoreProvider", Staff, statements::ExamScoreOfExamByScoreDesc).ofExam("Q1"),

        // The national-exam bank input: one paper (or one chapter of it) listed, its items edited,
        // deleted and uploaded, and the pictures its items share.
        open("NaExamProvider", Bank | Admin, statements::NaExamOfPaper),
        apply("NaExamProvider", Bank | Admin, statements::NaExamOfPaper),
        open("NaExamProvider", Bank | Admin, statements::NaExamOfPaperChapter),
        apply("NaExamProvider", Bank | Admin, statements::NaExamOfPaperChapter),
        open("NaExamProvider", Bank | Admin, statements::NaExamOtherUsingImage),
        open("ExamitemProvider", Bank | Admin, statements::ExamitemUsingImage)
            .unboundBecause("the upload asks whether other items use a picture"),

        // The exam-setting page's search of the item banks (a ticked item and a picture are read by
        // their id, as the update-error dialog reads a row).
        open("ExamitemProvider", Teacher | Admin, statements::ExamitemOfCategoryAndCreator).own("Q2", Admin),
        open("ExamitemProvider", Teacher | Admin,
             "Select Top 100 * from Examitem where (Category like :Q1 escape '!') order by newid()")
            .unboundBecause("the item banks are drawn from behind the question-bank code"),
        open("ExamImageProvider", Teacher | Admin, statements::ExamimageByIdOfExam)
            .unboundBecause("the pictures of the items the bank search shows"),

        // The data module's exam delete cascade.
        open("ExamitemProvider", Teacher | Admin, statements::ExamitemOfDeletedExam).ofExam("Q1"),
        apply("ExamitemProvider", Teacher | Admin, statements::ExamitemOfDeletedExam)
            .ofExam("examid")
            .only(Deletes),
    };
    // The same callers as for the hand-written bank searches in the list, so that a search by
    // keywords and a draw by category are open to the same people.
    addBankSearches(&r, Teacher | Admin);
    // Has to follow the hand-written list and the bank searches, because it leaves out a read that
    // it finds already in the table. The other helpers append without looking, so their place
    // among themselves matters only for equal keys.
    addConflictReads(&r);
    // One mask serves both halves of a draw: whoever may read the items may also write back their
    // counts.
    addPracticeDraws(&r, Practising);
    addPaperVersions(&r, Examinee, statements::ExamitemOfExamThenVersionOrder);
    // The two base texts have to differ in more than case and blanks. With equal keys, these later
    // thirty entries would replace the examinees' thirty in find().
    addPaperVersions(&r, Proctor | Staff, statements::ExamitemOfExamThenVersionOrderForStaff);
    return r;
}

// Both the table and the requests get their keys here, so a change to the form reaches both sides
// at once. An open of "Select * from T where (A = :Q1)" under ExamUserProvider gives the number of
// its kind followed by "|examuserprovider|select*from t where(a=:q1)". For a call the middle part
// is empty, as in "||tservermethods1.getversion" after the number.
QString key(Kind kind, const QString &provider, const QString &text)
{
    // A method is found by its name alone, whatever packet it carries.
    return QString::number(int(kind)) + QLatin1Char('|') +
           (kind == Kind::Call ? QString() : provider.toLower()) + QLatin1Char('|') + normalised(text);
}

// Characters beside which a blank carries no meaning, so that "Course =:Q1" and "Course = :Q1"
// come out alike. Colon, dot and quotes are not among them: the blank in "like :Q1" parts two
// words and has to stay.
bool isPunctuation(QChar c)
{
    return QStringLiteral("(),=<>*+-/").contains(c);
}

} // namespace

// Like the other builders below, this copies the statement, sets its rule on the copy and returns
// it. Different rules may therefore be chained in any order, a repeated builder replaces its
// earlier value, and a result that nobody takes is lost. In the table an open or execute names a
// parameter here ("Q1"), an apply a column ("userid").
Statement Statement::own(const char *userParameterOrColumn, unsigned notBound) const
{
    Statement s = *this;
    s.ownUser = userParameterOrColumn;
    // The mask lists the callers the rule spares. 0 spares nobody, as for the change of one's own
    // password; Office | Admin marks these two as free to name another user's rows.
    s.unbound = notBound;
    return s;
}

// call() leaves the provider empty. This fills in the one whose table the method works on, so that
// a column such as "examid" in ofExam() has a table to belong to. The lookup is not affected, as
// key() ignores the provider of a call.
Statement Statement::onTable(const char *packetProvider) const
{
    Statement s = *this;
    s.provider = packetProvider;
    return s;
}

// A statement has one effect; a second with() would replace the first. It is not reserved for
// calls: the login's open of ExamUserByIdAndPassword carries OpensSession, which ties the start of
// a session to that read.
Statement Statement::with(Effect what) const
{
    Statement s = *this;
    s.effect = what;
    return s;
}

// Several fields come as one string, parted by commas and without blanks, as in
// "userid,usertype,userpwd". It is stored as given, with no look at the table's fields, so a
// misspelt name goes unnoticed at this point.
Statement Statement::writing(const char *fields) const
{
    Statement s = *this;
    s.writable = fields;
    return s;
}

// Singles out the parameter that carries a password from the ordinary ones of the same text. It is
// "Q2" for both the login and the check of the old password, where "Q1" is the user.
Statement Statement::comparingPassword(const char *parameter) const
{
    Statement s = *this;
    s.password = parameter;
    return s;
}

// The condition is one string of the form field=value, such as "ExamCategory=2" on the practice's
// score row. There is room for one: a second call replaces the first.
Statement Statement::requiring(const char *fieldIsValue) const
{
    Statement s = *this;
    s.requires = fieldIsValue;
    return s;
}

// Ties a statement to an exam, either by a parameter ("Q1") where the text takes the exam as one,
// or by a column ("examid") where the rows carry it; the applies in the table name a column.
Statement Statement::ofExam(const char *parameterOrColumn, unsigned bound) const
{
    Statement s = *this;
    s.exam = parameterOrColumn;
    // This mask is the reverse of the one in own(): it lists the callers the rule holds for, not
    // those it spares. In ofExam("Q1", Teacher | Bank).own("Q2") the exam rule is for teachers and
    // the bank, while the user rule keeps a mask of its own.
    s.examBound = bound;
    return s;
}

// In the table this stands on applies, where the client sends rows whose content can be checked.
// The four result tables of the hand-in each have a value of their own, so an entry copied for
// another table needs its value changed too.
Statement Statement::verifying(Verify what) const
{
    Statement s = *this;
    s.verify = what;
    return s;
}

// Keeps the reason as text and changes no other rule. In the table it stands on statements without
// ofExam(), or beside an ofExam() limited to Student, and tells why the remaining callers are not
// held to an exam.
Statement Statement::unboundBecause(const char *reason) const
{
    Statement s = *this;
    s.freely = reason;
    return s;
}

// The two states divide an attempt at the hand-in: the applies of the backups are marked
// Paper::Open, those of the hand-in's results Paper::HandedIn. The HandIn call therefore has to
// come between them, since results sent before it, or backups sent after it, do not fit their
// mark.
Statement Statement::whilePaper(Paper stands) const
{
    Statement s = *this;
    s.paper = stands;
    return s;
}

// changeKinds is a mask of Inserts, Modifies and Deletes. Inserts | Deletes on the hand-in's
// ExamCheck rows suits a replacement as a whole, with no row edited in place. Where only() is not
// chained, the struct's default stays.
Statement Statement::only(unsigned changeKinds) const
{
    Statement s = *this;
    s.changes = changeKinds;
    return s;
}

// Registers a read. The parameters are called Q1, Q2 and so on within the text, and these are the
// names that own(), ofExam() and comparingPassword() refer to.
Statement open(const char *provider, unsigned callers, const char *text)
{
    return make(Kind::Open, provider, callers, text);
}

// For a statement that is run as it stands, with no edited rows sent along; the table uses it for
// the two TempExamDelete texts. That is why own() and ofExam() name parameters for it and not
// columns.
Statement execute(const char *provider, unsigned callers, const char *text)
{
    return make(Kind::Execute, provider, callers, text);
}

// Registers the write of rows that were read with the given text, so text is the select they came
// from and not an update. Nothing is derived from an open: without an apply of its own, a text can
// be read but find() has no write for it.
Statement apply(const char *provider, unsigned callers, const char *text)
{
    return make(Kind::Apply, provider, callers, text);
}

// The method's name takes the place of the text. Mind the arguments: callers come first here but
// second in the other three functions.
Statement call(unsigned callers, const char *method)
{
    return make(Kind::Call, "", callers, method);
}

// Gives texts that differ only in layout one spelling, in a single pass. Blanks are noted when met
// and written, as one, before the next character if neither neighbour is punctuation. "Select  Top
// 100 * from T where (A = 'x  Y')" becomes "select top #*from t where(a='x  Y')". Empty or blank
// text gives an empty string.
QString normalised(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Null while outside quotes, otherwise the character that opened the quoted part. Keeping the
    // character, and not just a flag, lets a double quote stand inside single ones without ending
    // them.
    QChar quote;
    bool blank = false;
    for (const QChar c : text) {
        // Within quotes, case and blanks belong to the value and are copied as they are. A doubled
        // quote, as in 'it''s', closes the part and opens it again at once, so it comes out
        // unchanged. A part that is never closed runs to the end of the text.
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        // Tabs and line breaks count as blanks too, so a text may be wrapped in the source. As
        // nothing is written yet, blanks at the end of the text disappear.
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        // The test for an empty result comes before back(), which needs a character to return, and
        // it also drops blanks at the start. An opening quote is treated like a letter: its blank
        // stays in "escape '!'" and goes after "=".
        if (blank && !out.isEmpty() && !isPunctuation(c) && !isPunctuation(out.back()))
            out += QLatin1Char(' ');
        blank = false;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        // Only ASCII letters are lowered. A full-width letter stays what it is and so does not
        // match an ASCII name, which is the rule sameName() states for names.
        out += c.unicode() < 128 ? c.toLower() : c;
    }
    // A single blank and lower case suffice in the pattern, since the loop has already reduced the
    // text to them. \b keeps the end of a longer word, as in "laptop 5", from matching. A count in
    // brackets is left alone: "top (5)" becomes "top(5)" and keeps its number in the key.
    static const QRegularExpression rowCount(QStringLiteral("\\btop [0-9]+"));
    out.replace(rowCount, QStringLiteral("top #"));
    return out;
}

// Reads the number that normalised() hides, so that it can be judged apart from the text. "Select
// Top 100 *" gives 100 and a text without a count gives -1; if there are several, the first one
// counts.
int topCount(const QString &text)
{
    // This runs on the text as it was sent, hence \s+ and the case option, which the pattern in
    // normalised() can do without.
    static const QRegularExpression count(QStringLiteral("\\btop\\s+([0-9]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = count.match(text);
    bool ok = false;
    // toInt() yields 0 and sets ok to false for a number too large for an int. ok is false as well
    // when nothing matched, so the next line has to test both.
    const int rows = match.hasMatch() ? match.captured(1).toInt(&ok) : -1;
    // "top 99999999999" gives the largest int, so an overflowing count reads as a very large one
    // and is not mistaken for 0 or for no count.
    return match.hasMatch() && !ok ? std::numeric_limits<int>::max() : rows;
}

// The first call builds the table; C++ runs the initialiser of a local static once, even if
// several threads arrive together. The vector does not change afterwards, so the addresses of its
// elements hold, and the pointers that find() returns rely on this.
const QVector<Statement> &all()
{
    static const QVector<Statement> statements = build();
    return statements;
}

// Returns the entry, which the table owns, or null when the text is not registered for that kind
// and provider. A hit says that the statement is known, not that the request may run: the callers
// mask and the other rules are still to be looked at by whoever asked.
const Statement *find(Kind kind, const QString &provider, const QString &text)
{
    // The index is made once, on the first lookup. It is filled from all(), so the table is
    // complete before the index is, and at exit it is destroyed after it.
    static const QHash<QString, const Statement *> byKey = [] {
        QHash<QString, const Statement *> keyed;
        // s has to be a reference, as its address is stored; the address of a copy would be dead
        // after its pass. insert() replaces the value of an equal key, so the later of two equal
        // entries is the one found.
        for (const Statement &s : all())
            keyed.insert(key(s.kind, QString::fromLatin1(s.provider), QString::fromLatin1(s.text)), &s);
        return keyed;
    }();
    // value() gives a null pointer for a key that is not there. The provider of a call is dropped,
    // so a request may pass any with it.
    return byKey.value(key(kind, kind == Kind::Call ? QString() : provider, text));
}

// Turns a user's role number into its one caller bit: 4 gives Office. Proctor, Reset and Member
// have no number here, so a role alone does not lead to them.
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
    // No bit is set in 0, so an unknown role is in no callers mask; even Everyone & 0 is 0.
    return 0;
}

// The words are the names of the four functions that register the kinds.
QString kindName(Kind kind)
{
    // There is no default label, so a compiler that warns about switches can point at a kind added
    // without its word.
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
    // Reached for a value that none of the labels names, such as a number cast to Kind; the result
    // is then a null string.
    return {};
}

} // namespace xumexam::StatementRegistry
