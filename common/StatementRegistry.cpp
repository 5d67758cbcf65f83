#include "StatementRegistry.h"

#include "NameMatch.h"
#include "PaperOrder.h"

#include <QHash>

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
        out->append(open("ExamitemProvider", callers, texts.last().constData()));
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
        apply("ExamUserProvider", Reset, "Select * from ExamUser where (Userid = :Q1) and (sid = :Q2)")
            .own("userid", 0)
            .writing("userpwd,email")
            .only(Modifies),

        // The login's and the menu's track rows; an administrator acting as another user writes theirs.
        open("DSPExamTrack", Student | Staff, "Select top 0 * from examtrack where userid = :Q1")
            .own("Q1", 0),
        apply("DSPExamTrack", Student | Staff, "Select top 0 * from examtrack where userid = :Q1")
            .own("userid", 0)
            .only(Inserts),
        open("DSPExamTrack", Student | Staff, "Select top 0 * from examtrack"),
        apply("DSPExamTrack", Student | Staff, "Select top 0 * from examtrack")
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

        // Choosing an exam, consenting and starting it.
        open("XumexamidProvider", Examinee,
             "Select * from Xumexamid where (isopen = :Q1) and (Examyear = :Q2) and (Semester = :Q3)"),
        open("XumexamidProvider", Examinee,
             "Select * from Xumexamid where (isopen = :Q1) and (Examyear = :Q2) and (Semester = :Q3) and "
             "(Examdate>:Q4) and (Examdate<:Q5)"),
        open("XumexamidProvider", Examinee, "Select * from xumexamid where examid = :Q1"),
        open("ExamCourseUserProvider", Examinee,
             "Select * from ExamCourseUser Where (SeqNo = :Q1) and (Userid = :Q2)")
            .own("Q2"),
        open("DSPExamOrderSequence", Examinee, "Select top 0 * from ExamOrderSequence"),
        apply("DSPExamOrderSequence", Examinee, "Select top 0 * from ExamOrderSequence")
            .own("Userid")
            .only(Inserts),
        open("ExamImageProvider", Examinee,
             "select Examimage.* from Examimage where ((Examimage.examid = :Q1) and (Examimage.CFACategory = "
             ":Q2)) "
             "or (Examimage.id in (select isimage from Examitem where examid = :Q1 and isimage > 0))"),
        open("ExamImageProvider", Examinee | Staff, "Select * from Examimage where id = :Q1"),
        open("ExamImageProvider", Examinee | Staff,
             "Select * from Examimage where (Creatorid = :Q1) and (Examid = :Q2)"),
        call(Examinee | Staff, "TServerMethods1.GetExamimageid"),
        open("DSPExamLog", Examinee, "Select * from ExamLog where (Examid = :Q1) and (Userid = :Q2)")
            .own("Q2"),
        apply("DSPExamLog", Examinee, "Select * from ExamLog where (Examid = :Q1) and (Userid = :Q2)")
            .own("Userid")
            .only(Inserts | Modifies),
        open("DSPExamClick", Examinee, "Select * from ExamClick where (Examid = :Q1) and (Userid = :Q2)")
            .own("Q2"),
        apply("DSPExamClick", Examinee, "Select * from ExamClick where (Examid = :Q1) and (Userid = :Q2)")
            .own("userid"),

        // The paper's parts.
        open("ExamFillItemProvider", Examinee, "Select * from ExamFillitem Where examid = :Q1"),
        open("DSPExamFill", Examinee, "Select * from ExamFill where (examid = :Q1) order by idseq"),
        open("DSPExamFill", Examinee, "Select * from ExamFill where Examid = :Q1"),
        open("ExamAnsProvider", Examinee, "Select * from ExamAns Where (Examid = :Q1) order by idseq"),
        open("ExamAnsProvider", Examinee, "Select * from ExamAns where Examid = :Q1"),

        // Backups, their recovery and the time-up's granted time (used up by deleting it).
        open("DSPExamBackupChoice", Examinee,
             "Select * from ExamBackupChoice where (Examid = :Q1) and (Userid = :Q2)")
            .own("Q2"),
        apply("DSPExamBackupChoice", Examinee,
              "Select * from ExamBackupChoice where (Examid = :Q1) and (Userid = :Q2)")
            .own("Userid"),
        open("DSPExamBackupFill", Examinee,
             "Select * from ExamBackupFill where (Examid = :Q1) and (Userid = :Q2)")
            .own("Q2"),
        apply("DSPExamBackupFill", Examinee,
              "Select * from ExamBackupFill where (Examid = :Q1) and (Userid = :Q2)")
            .own("Userid"),
        open("DSPExambackupAns", Examinee,
             "Select * from ExamBackupAns where (Examid = :Q1) and (Userid = :Q2)")
            .own("Q2"),
        apply("DSPExambackupAns", Examinee,
              "Select * from ExamBackupAns where (Examid = :Q1) and (Userid = :Q2)")
            .own("Userid"),
        open("DSPExamBackupChoice", Examinee,
             "SELECT * FROM ExamBackupChoice WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BID ASC")
            .own("Q2"),
        apply("DSPExamBackupChoice", Examinee,
              "SELECT * FROM ExamBackupChoice WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BID ASC")
            .own("Userid"),
        open("DSPExamBackupFill", Examinee,
             "SELECT * FROM ExamBackupFill WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BFID ASC")
            .own("Q2"),
        apply("DSPExamBackupFill", Examinee,
              "SELECT * FROM ExamBackupFill WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BFID ASC")
            .own("Userid"),
        open("DSPExambackupAns", Examinee,
             "SELECT * FROM ExamBackupAns WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BAID ASC")
            .own("Q2"),
        apply("DSPExambackupAns", Examinee,
              "SELECT * FROM ExamBackupAns WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BAID ASC")
            .own("Userid"),
        open("ExamDelayProvider", Examinee, "Select * from Examdelay where (Examid = :Q1) and (Userid = :Q2)")
            .own("Q2"),
        apply("ExamDelayProvider", Examinee,
              "Select * from Examdelay where (Examid = :Q1) and (Userid = :Q2)")
            .own("Userid")
            .only(Deletes),

        // The hand-in's rows, replaced as a whole.
        open("ExamCheckProvider", Examinee, "SELECT * FROM ExamCheck WHERE (Examid = :Q1) AND (Userid = :Q2)")
            .own("Q2"),
        apply("ExamCheckProvider", Examinee,
              "SELECT * FROM ExamCheck WHERE (Examid = :Q1) AND (Userid = :Q2)")
            .own("Userid"),
        open("ExamFillAnswerProvider", Examinee,
             "SELECT * FROM ExamFillAnswer WHERE (examid = :Q1) AND (Userid = :Q2)")
            .own("Q2"),
        apply("ExamFillAnswerProvider", Examinee,
              "SELECT * FROM ExamFillAnswer WHERE (examid = :Q1) AND (Userid = :Q2)")
            .own("Userid"),
        open("DSPExamAnsScore", Examinee,
             "SELECT * FROM ExamAnsScore WHERE (Examid = :Q1) AND (Userid = :Q2)")
            .own("Q2"),
        apply("DSPExamAnsScore", Examinee,
              "SELECT * FROM ExamAnsScore WHERE (Examid = :Q1) AND (Userid = :Q2)")
            .own("Userid"),
        open("ExamScoreProvider", Examinee, "SELECT * FROM ExamScore WHERE (Examid = :Q1) AND (Userid = :Q2)")
            .own("Q2"),
        apply("ExamScoreProvider", Examinee,
              "SELECT * FROM ExamScore WHERE (Examid = :Q1) AND (Userid = :Q2)")
            .own("Userid"),

        // The consent form's re-entry, behind the proctor password and a staff code.
        open("XumexamidProvider", Proctor, "SELECT * FROM XUMEXAMID WHERE EXAMID = :Q1 AND EXAMIDKEY = :Q2"),
        open("ExamDelayProvider", Proctor, "SELECT * FROM EXAMDELAY WHERE USERID = :Q1 AND EXAMID = :Q2")
            .own("Q1"),
        apply("ExamDelayProvider", Proctor, "SELECT * FROM EXAMDELAY WHERE USERID = :Q1 AND EXAMID = :Q2")
            .own("Userid")
            .only(Inserts | Modifies),
        open("DSPExamOrderSequence", Proctor,
             "SELECT * FROM EXAMORDERSEQUENCE WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY EXAMTIME")
            .own("Q2"),

        // The data module's exam delete cascade.
        open("ExamitemProvider", Teacher | Admin, "Select * from Examitem where (Examid = :Q1)"),
        apply("ExamitemProvider", Teacher | Admin, "Select * from Examitem where (Examid = :Q1)")
            .only(Deletes),
    };
    addPaperVersions(&r, Examinee, "Select * from Examitem where (examid = :Q1) ");
    addPaperVersions(&r, Proctor, "SELECT * FROM EXAMITEM WHERE EXAMID = :Q1 ");
    return r;
}

QString key(Kind kind, const QString &provider, const QString &text)
{
    return QString::number(int(kind)) + QLatin1Char('|') + provider.toLower() + QLatin1Char('|') +
           normalised(text);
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
    return out;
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
