#pragma once

#include <QString>
#include <QVector>

namespace xumexam {

// Every statement and server method the client issues, with who may issue it. The server runs a
// call only when it is registered here for the caller; anything else is refused by name.
namespace StatementRegistry {

enum class Kind
{
    Open,
    Execute,
    Apply,
    Call
};

// Who is asking: the roles of ExamUser.usertype, and the grants that are no role.
enum Caller : unsigned
{
    Anyone = 1u << 0,  // also before any session: what the login form needs before login
    Student = 1u << 1, // usertype 1
    Teacher = 1u << 2, // 2
    Bank = 1u << 3,    // 3, the national-exam question bank
    Office = 1u << 4,  // 4, exam-office staff
    Admin = 1u << 5,   // 5
    Reset = 1u << 6,   // the password reset's identity check: only that user's own row
    Proctor = 1u << 7, // the proctor password given on the server: exam-office rights for the panels and for
                       // the candidate of the session
    Member = 1u << 8,  // logged in with a usertype that is none of the roles: a menu with no entries
    Staff = Teacher | Bank | Office | Admin,
    // The roles that take an exam: from the menu, or the staff trying one as an administrator
    // acting as them
    Examinee = Student | Teacher | Office | Admin,
    Practising = Student | Bank | Admin, // the menus that offer the national-exam practice
    Everyone = Anyone | Student | Staff | Reset | Proctor,
};

enum ChangeKinds : unsigned
{
    Inserts = 1u << 0,
    Modifies = 1u << 1,
    Deletes = 1u << 2
};

// What a statement does to the caller's session besides its rows.
enum class Effect
{
    None,
    OpensSession,      // the login: one row of a user not barred opens a session of that user's role
    OpensResetSession, // the identity check: one row opens a session that may only have a new password
                       // mailed (a student's becomes the identity characters at once)
    EndsSession,
    ChecksProctor, // the proctor password: grants Proctor on success
    ChecksStaffCode,
    MailsNewPassword,   // the server draws the reset session user's new password and mails it
    MailsPracticePaper, // the server mails a checked practice paper to the session user
    HandsIn             // a student's answers frozen at the hand-in: the exam's keys open to him
};

// Where a student's paper must stand for an apply of his rows.
enum class Paper
{
    Any,
    Open,    // answers are still taken: the backups
    HandedIn // the hand-in's rows, checked against the frozen answers
};

// What the server checks of the rows a student's hand-in writes, against the exam's stored items.
enum class Verify
{
    Nothing,
    ChoiceResults, // ExamCheck: each item's key, points and "O" as the stored item gives them
    ChoiceTotal,   // ExamScore: the choice total the stored checks earn, and no teacher's scores
    FillResults,   // ExamFillAnswer: a blank earns nothing or the points of a blank of the exam
    PracticeScore, // ExamScore of a practice: of no exam, no teacher's scores, no more than its check earned
    PracticeCounters, // NaExam of a practice's check: each use count raised by one, each miss count by one at
                      // most
    EssayAnswers      // ExamAnsScore: the answers only, no essay points
};

struct Statement
{
    Kind kind;
    const char *provider; // a method's: the provider of the change packet it carries, else empty
    unsigned callers;
    const char *text; // the statement, or the method's dotted name
    // The caller's own rows: the parameter ("Q2") of open and execute, or the column ("Userid")
    // of the rows an apply writes, that must be the session's user.
    const char *ownUser = nullptr;
    // The callers the row scope does not bind; students and reset sessions are always bound.
    unsigned unbound = Staff | Anyone | Proctor;
    Effect effect = Effect::None;
    // Apply: the only fields a change may write, comma separated; empty: any field.
    const char *writable = "";
    // The parameter compared with the stored password rather than with the column.
    const char *password = nullptr;
    // Apply: the kinds of change allowed.
    unsigned changes = Inserts | Modifies | Deletes;
    // Apply: a field every insert must give with this value ("ExamCategory=2"); empty: none.
    const char *requires = "";
    // The exam the statement is about: the parameter ("Q1") naming it, or the column ("examid")
    // of the rows read or written. Teachers and the bank's users reach only exams they created,
    // students only exams they may take, have started or handed in.
    const char *exam = nullptr;
    unsigned examBound = 0; // the callers the exam binds
    Verify verify = Verify::Nothing;
    Paper paper = Paper::Any;
    // Why a statement on an exam's rows needs no binding (what it reads is no secret of one exam).
    const char *freely = nullptr;

    // The registry is written as one line per statement: open(...).own("Q2").
    Statement own(const char *userParameterOrColumn, unsigned notBound = Staff | Anyone | Proctor) const;
    Statement with(Effect what) const;
    Statement onTable(const char *packetProvider) const;
    Statement writing(const char *fields) const;
    Statement comparingPassword(const char *parameter) const;
    Statement only(unsigned changeKinds) const;
    Statement requiring(const char *fieldIsValue) const;
    Statement ofExam(const char *parameterOrColumn, unsigned bound = Teacher | Bank | Student) const;
    Statement verifying(Verify what) const;
    Statement unboundBecause(const char *reason) const;
    Statement whilePaper(Paper stands) const;
};

Statement open(const char *provider, unsigned callers, const char *text);
Statement execute(const char *provider, unsigned callers, const char *text);
Statement apply(const char *provider, unsigned callers, const char *text);
Statement call(unsigned callers, const char *method);

// The text as it is compared: runs of white space made one blank, none beside punctuation,
// letters outside quotes in lower case, and the row count of TOP n standing for any count.
QString normalised(const QString &text);
// The row count of the text's TOP n; -1 when it has none.
int topCount(const QString &text);
// The registered statement of that kind, provider and text, or nullptr.
const Statement *find(Kind kind, const QString &provider, const QString &text);
const QVector<Statement> &all();
// The callers of a role number (usertype); 0 for a number that is no role.
unsigned roleCaller(int role);
QString kindName(Kind kind);

} // namespace StatementRegistry

} // namespace xumexam
