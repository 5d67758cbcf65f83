/*
 * Decides whether a caller's statement, set of changes or method call may run, and trims the rows
 * that come back. An admit method first fills an Admission with the session and the registered
 * statement; finishOpen and sessionCall later work from that same Admission, and a null statement
 * in it means that the service key was used. Refusals go through refuse, so a false result comes
 * with *error set. A guess is put to the throttle before its answer is known, and a right answer
 * is reported to it afterwards. Checks that need stored rows read them through whileReading.
 */
#include "AccessGate.h"

#include "Catalogue.h"
#include "Database.h"
#include "EventLog.h"
#include "ExamAccess.h"
#include "HandInCheck.h"
#include "HandInFreeze.h"
#include "NameMatch.h"
#include "PasswordHash.h"
#include "PasswordStore.h"
#include "PracticeTally.h"
#include "SessionStore.h"
#include "WireValue.h"

#include <QCborMap>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>

#include <sodium.h>

namespace xumexam {

using namespace StatementRegistry;

namespace {

// Parameters may arrive as ":Q1" or "Q1"; dropping the colon lets both compare equal.
QString bareName(const QString &name)
{
    return name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
}

// Gives the first parameter of that name, ignoring case and a leading colon, or null when there is
// none. The pointer reaches into the request and must not outlive it.
const Param *paramNamed(const CommandRequest &request, const char *name)
{
    for (const Param &p : request.params) {
        if (bareName(p.name).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

// Writable form of the lookup above, used by admitCommand to blank the typed password in place; it
// too gives null for a missing parameter.
Param *paramNamed(CommandRequest *request, const char *name)
{
    return const_cast<Param *>(paramNamed(std::as_const(*request), name));
}

// The same user id, however it is written: "05123" and 5123 name one user where ids are numbers.
bool isUser(const QVariant &value, const QString &user)
{
    // A null value or a session without a user matches nobody, so a caller who has not logged in
    // owns no row.
    if (value.isNull() || user.isEmpty())
        return false;
    const QString text = value.toString().trimmed();
    if (text == user)
        return true;
    // The texts differ, so both sides must be whole numbers to match: "0042" and "42" both read 42
    // and are one user, while "42a" does not parse and is nobody's match.
    bool isNumber = false, userIsNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    return isNumber && number == user.toLongLong(&userIsNumber) && userIsNumber;
}

// A null pointer means that the row does not carry the column at all, which callers tell apart
// from a column that holds null. The optional key receives the spelling the request used.
const QVariant *valueNamed(const QVariantMap &values, const char *name, QString *key = nullptr)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (sameName(it.key(), QString::fromLatin1(name))) {
            if (key)
                *key = it.key();
            return &it.value();
        }
    }
    return nullptr;
}

// Gives -1 when the reply has no such column; callers must test for it before they index a row.
int fieldIndex(const OpenReply &reply, const char *name)
{
    for (int i = 0; i < reply.fields.size(); ++i) {
        if (sameName(reply.fields[i].name, QString::fromLatin1(name)))
            return i;
    }
    return -1;
}

// Names a request in the access log and in the refusal sent back. simplified() folds line breaks
// and runs of blanks, so a long statement stays on one line.
QString statementName(Kind kind, const QString &provider, const QString &text)
{
    return kind == Kind::Call
               ? QStringLiteral("call %1").arg(text)
               : QStringLiteral("%1 %2 \"%3\"").arg(kindName(kind), provider, text.simplified());
}

// "Q1": a parameter of the statement; anything else names a column of its rows.
bool isParameter(const char *name)
{
    const QString text = QString::fromLatin1(name);
    // toInt gives 0 for text that is no number, so "Q12" is a parameter while "Q", "Q0" and "Quiz"
    // are taken for column names.
    return text.size() > 1 && text.at(0) == QLatin1Char('Q') && text.mid(1).toInt() > 0;
}

// An exam id as a row or parameter gives it; false when it names none.
bool examNumber(const QVariant &value, qint64 *exam)
{
    // Stays false for a null, which skips the conversion, and for text that does not parse. *exam
    // is 0 in both cases, so callers must go by the result and not by the number.
    bool isNumber = false;
    *exam = value.isNull() ? 0 : value.toString().trimmed().toLongLong(&isNumber);
    return isNumber;
}

// The parameter an exam's code is typed into, as in "(Examid = :Q1) and (Examidkey = :Q2)"; empty
// for a statement that takes none.
QString typedCodeParameter(const Statement &statement)
{
    if (!sameName(QString::fromLatin1(statement.provider), QStringLiteral("XumexamidProvider")))
        return {};
    static const QRegularExpression typedCode(QStringLiteral("examidkey\\s*=\\s*:(q\\d+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // For the example above this captures Q2, spelled as in the statement's text.
    return typedCode.match(QString::fromLatin1(statement.text)).captured(1);
}

// Gives the bit that admitApply tests against the statement's mask of permitted changes. A value
// outside the enumeration gives 0, which is in no mask and so is refused.
unsigned changeBit(ChangeKind kind)
{
    switch (kind) {
    case ChangeKind::Insert:
        return Inserts;
    case ChangeKind::Modify:
        return Modifies;
    case ChangeKind::Delete:
        return Deletes;
    }
    return 0;
}

// SHA-256 yields 32 bytes whatever the length of the key, which the comparison in isServiceCall
// depends on: it takes one length for both buffers.
QByteArray keyDigest(const QString &key)
{
    return QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
}

} // namespace

// The digest is made from m_secrets and not from the parameter, which has been moved from by then,
// so m_secrets has to be declared before m_serviceKeyDigest. An empty key leaves an empty digest,
// which isServiceCall takes as no service key being set.
AccessGate::AccessGate(Database &database, SessionStore &sessions, Secrets secrets)
    : m_database(database), m_sessions(sessions), m_secrets(std::move(secrets)),
      m_serviceKeyDigest(m_secrets.serviceKey.isEmpty() ? QByteArray() : keyDigest(m_secrets.serviceKey)),
      m_guesses(database)
{}

// The fixed false result lets a caller end with ok || storeFailed(problem, error) and report a
// failed store in one expression.
bool AccessGate::storeFailed(const QString &problem, ServiceError *error) const
{
    *error = ServiceError::make(ServiceError::Kind::Database, problem);
    return false;
}

// Logs the refusal and returns false, so a check can return the call directly. The client receives
// the same reason as the log does, so a reason must not contain anything the caller should not
// learn.
bool AccessGate::refuse(const CallOrigin &caller, const Session &session, const QString &named,
                        const QString &reason, ServiceError *error)
{
    m_log.write(caller.address, session, named, reason);
    *error = ServiceError::make(ServiceError::Kind::Forbidden, QStringLiteral("%1: %2").arg(named, reason));
    return false;
}

// Finds the session for a caller that has no statement to admit. *session is written only on
// success.
bool AccessGate::sessionOf(const CallOrigin &caller, Session *session, ServiceError *error)
{
    Admission admission;
    if (!identify(caller, &admission, error))
        return false;
    *session = admission.session;
    return true;
}

// Starts from a blank Admission, so that one used before keeps nothing of an earlier request. A
// session the caller has already found is copied, which saves a second lookup and a second log
// entry for a move. True means that the lookup worked, not that somebody is logged in: the session
// may still not be open.
bool AccessGate::identify(const CallOrigin &caller, Admission *admission, ServiceError *error,
                          const Session *identified)
{
    *admission = Admission();
    if (identified) {
        admission->session = *identified;
        return true;
    }
    QString problem;
    if (!m_sessions.find(caller.token, &admission->session, &problem))
        return storeFailed(problem, error);
    if (!caller.movedFrom.isEmpty() && admission->session.isOpen())
        logMove(caller, admission->session);
    return true;
}

// Records that an open session came from another place than before. A session without a user is
// shown as a dash.
void AccessGate::logMove(const CallOrigin &caller, const Session &session)
{
    // The header is the workstation's word: a short name at most.
    EventLog::write(
        QStringLiteral("session-moved"),
        {{QStringLiteral("user"), session.userId.isEmpty() ? QStringLiteral("-") : session.userId},
         {QStringLiteral("address"), caller.address},
         {QStringLiteral("from"), caller.movedFrom.left(100)}});
}

bool AccessGate::isServiceCall(const CallOrigin &caller) const
{
    // Has to come before the comparison: without a configured key the stored digest is empty, and
    // comparing 32 bytes would read past its end.
    if (m_serviceKeyDigest.isEmpty() || caller.serviceKey.isEmpty())
        return false;
    // Digests of equal length, compared in constant time: the reply's timing tells nothing of the key.
    const QByteArray sent = keyDigest(caller.serviceKey);
    return sodium_memcmp(sent.constData(), m_serviceKeyDigest.constData(), size_t(sent.size())) == 0;
}

// Tells whether the statement must be held to the session's own user id. A bit left in free is a
// role that the session has, the statement accepts and the statement lists as unbound; one such
// bit is enough to lift the binding.
bool AccessGate::isBound(const Statement &statement, const Session &session)
{
    if (!statement.ownUser)
        return false;
    // Student and Reset are masked out here, so those two roles cannot lift the binding even where
    // a statement lists them as unbound.
    unsigned free = statement.callers & session.callers() & statement.unbound & ~(Student | Reset);
    // The proctor acts for the candidate of the session, and a user is never anyone else; exam
    // office staff and administrators who gave the proctor password act for any candidate, as
    // the login form's panels do before anyone logs in.
    if (!session.userId.isEmpty())
        free &= (session.callers() & (Office | Admin)) ? ~Anyone : ~(Proctor | Anyone);
    // Take a statement that accepts Proctor and lists it as unbound. A session with the Proctor
    // grant and no user keeps that bit and is not bound. Once the session has a user, the bit is
    // cleared and the binding holds, unless the session also has Office or Admin.
    return free == 0;
}

// Makes the checks that statements, changes and method calls share: the request is registered,
// asks for no more rows than registered, and is open to one of the session's roles. The statement
// is stored in the admission once it is known, and later checks read it from there.
bool AccessGate::admitStatement(const CallOrigin &caller, const QString &named, const QString &text,
                                const Statement *statement, Admission *admission, ServiceError *error)
{
    if (!statement)
        return refuse(caller, admission->session, named, QStringLiteral("not a statement of the client"),
                      error);
    admission->statement = statement;
    // Any count stands for the registered one in the lookup, but none may ask for more rows.
    const int asked = topCount(text);
    // With 10 rows registered, a request for 5 or 10 passes and one for 11 is refused.
    const int registered = topCount(QString::fromLatin1(statement->text));
    if (asked > registered)
        return refuse(
            caller, admission->session, named,
            QStringLiteral("asks for %1 rows where the statement reads %2").arg(asked).arg(registered),
            error);
    // Both sides are bit masks, so one role in common is enough. The message tells a session with
    // the wrong role from a caller with no open session.
    if ((statement->callers & admission->session.callers()) == 0)
        return refuse(caller, admission->session, named,
                      admission->session.isOpen() ? QStringLiteral("not open to this session")
                                                  : QStringLiteral("not open before a login"),
                      error);
    return true;
}

// Admits a statement before it runs and prepares the request for it. The checks of user and exam
// come before the throttle is asked, so a request refused by them is not counted as a guess. The
// password is blanked last, after the point where the request can still be refused.
bool AccessGate::admitCommand(const CallOrigin &caller, Kind kind, CommandRequest *request,
                              Admission *admission, ServiceError *error, const Session *identified)
{
    if (!identify(caller, admission, error, identified))
        return false;
    // The service key goes past the registry and the session's role. admission.statement stays
    // null, which finishOpen and sessionCall test for.
    if (isServiceCall(caller))
        return true;
    const QString named = statementName(kind, request->provider, request->command);
    if (!admitStatement(caller, named, request->command, find(kind, request->provider, request->command),
                        admission, error))
        return false;
    const Statement &statement = *admission->statement;
    if (isBound(statement, admission->session)) {
        const Param *user = paramNamed(request, statement.ownUser);
        // A missing parameter is refused like a wrong one, since the statement would otherwise run
        // without being held to a user.
        if (!user || !isUser(user->value, admission->session.userId))
            return refuse(caller, admission->session, named,
                          QStringLiteral("names another user than the session's"), error);
    }
    // Where exam names a column instead of a parameter, the exams are known only once the rows are
    // read, and admitExamRows makes this check.
    if (isExamBound(statement, admission->session) && isParameter(statement.exam)) {
        const Param *exam = paramNamed(request, statement.exam);
        QString reason;
        // Two results have to be told apart here: false is a failed read with *error set, while a
        // refusal returns true and fills reason. The check is not strict, so an id that belongs to
        // no stored exam passes.
        if (!examsRefused(admission->session, {exam ? exam->value : QVariant()}, false, &reason, error))
            return false;
        if (!reason.isEmpty())
            return refuse(caller, admission->session, named, reason, error);
    }
    if (statement.effect == Effect::OpensSession || statement.effect == Effect::OpensResetSession) {
        // Q1 is the account being guessed at. It is kept in the admission because judgeGuess must
        // report success under the same name as the attempt.
        const Param *user = paramNamed(request, "Q1");
        admission->guessedAccount = user ? user->value.toString().trimmed() : QString();
        if (!admitGuess(caller, admission->session, named,
                        statement.effect == Effect::OpensSession ? GuessThrottle::Kind::Login
                                                                 : GuessThrottle::Kind::Identity,
                        admission->guessedAccount, error))
            return false;
    }
    // An exam's code opens its grading and the proctor's extensions: it is guessed no faster than a
    // password.
    if (!typedCodeParameter(statement).isEmpty() &&
        !admitGuess(caller, admission->session, named, GuessThrottle::Kind::ExamCode,
                    admission->session.userId, error))
        return false;
    if (statement.password) {
        // The stored column is empty: the hash beside it is compared once the rows are read.
        if (Param *password = paramNamed(request, statement.password)) {
            // The typed password moves to the admission, where showPasswords compares it with the
            // stored hash.
            admission->password = password->value.toString();
            password->value = QStringLiteral("");
        }
    }
    return true;
}

// Asks the throttle for leave to guess: a wait of zero admits, a longer one refuses with the
// seconds left. After a right answer the caller must report success with the same kind, account
// and address, as judgeGuess, finishOpen and sessionCall do.
bool AccessGate::admitGuess(const CallOrigin &caller, const Session &session, const QString &named,
                            GuessThrottle::Kind kind, const QString &account, ServiceError *error)
{
    std::chrono::milliseconds wait{0};
    QString problem;
    if (!m_guesses.attempt(kind, account, caller.address, &wait, &problem))
        return storeFailed(problem, error);
    if (wait.count() == 0)
        return true;
    // Rounds up, so the client is not told to come back too early: 1 ms and 1000 ms both give 1 s,
    // and 1001 ms gives 2 s.
    const qint64 seconds = (wait.count() + 999) / 1000;
    m_log.write(caller.address, session, named,
                QStringLiteral("a guess for user %1 %2 s before its wait after repeated misses is over")
                    .arg(account.isEmpty() ? QStringLiteral("-") : account)
                    .arg(seconds));
    *error = ServiceError::make(ServiceError::Kind::TooManyGuesses,
                                QStringLiteral("嘗試次數過多，請於 %1 秒後再試!").arg(seconds));
    return false;
}

// Settles the guess for the two effects that open a session. It has to run after showPasswords,
// which drops the rows of a wrong password, because a single remaining row is what counts as a
// right guess. A wrong guess is no error here: the result is still true, and finishOpen then opens
// no session.
bool AccessGate::judgeGuess(const CallOrigin &caller, const Admission &admission,
                            const CommandRequest &request, const OpenReply &reply, ServiceError *error)
{
    const Effect effect = admission.statement->effect;
    const bool login = effect == Effect::OpensSession;
    if (reply.rows.size() == 1) {
        QString problem;
        return m_guesses.succeeded(login ? GuessThrottle::Kind::Login : GuessThrottle::Kind::Identity,
                                   admission.guessedAccount, caller.address, &problem) ||
               storeFailed(problem, error);
    }
    // What was typed stays out of the log: only whose account it was. A login's miss is an event
    // of its own (EventLog::loginFailed).
    if (!login)
        m_log.write(
            caller.address, admission.session, statementName(Kind::Open, request.provider, request.command),
            QStringLiteral("no user %1 with that identity number")
                .arg(admission.guessedAccount.isEmpty() ? QStringLiteral("-") : admission.guessedAccount));
    return true;
}

// Checks the changes one by one, then runs the checks that need the database; the first refusal
// refuses the whole request. On the way it fills admission.scope, which names the rows the session
// may reach, and admission.alongside, which holds work that goes with the write.
bool AccessGate::admitApply(const CallOrigin &caller, const ApplyRequest &request, Admission *admission,
                            ServiceError *error)
{
    if (!identify(caller, admission, error))
        return false;
    if (isServiceCall(caller))
        return true;
    const QString named = statementName(Kind::Apply, request.provider, request.command);
    if (!admitStatement(caller, named, request.command, find(Kind::Apply, request.provider, request.command),
                        admission, error))
        return false;
    const Statement &statement = *admission->statement;
    // A comma-separated list of columns. An empty one sets no limit, which is why the test below
    // skips it.
    const QStringList writable =
        QString::fromLatin1(statement.writable).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const bool bound = isBound(statement, admission->session);
    const QString &user = admission->session.userId;
    for (const Change &change : request.changes) {
        if ((changeBit(change.kind) & statement.changes) == 0)
            return refuse(caller, admission->session, named,
                          QStringLiteral("takes no change of kind %1").arg(changeKindName(change.kind)),
                          error);
        // One column outside the list refuses the request; it is not dropped silently from the
        // change.
        if (!writable.isEmpty()) {
            for (auto it = change.newValues.cbegin(); it != change.newValues.cend(); ++it) {
                const bool allowed =
                    std::any_of(writable.cbegin(), writable.cend(),
                                [&](const QString &field) { return sameName(field, it.key()); });
                if (!allowed)
                    return refuse(caller, admission->session, named,
                                  QStringLiteral("may not write the field %1").arg(it.key()), error);
            }
        }
        // Has the form column=value and applies to inserts alone. With "examid=0", an inserted row
        // whose examid reads 0 passes, and one with another value or without the column is
        // refused.
        const QString required = QString::fromLatin1(statement.requires);
        if (!required.isEmpty() && change.kind == ChangeKind::Insert) {
            const QByteArray field = required.section(QLatin1Char('='), 0, 0).toLatin1();
            const QVariant *given = valueNamed(change.newValues, field.constData());
            if (!given || given->toString().trimmed() != required.section(QLatin1Char('='), 1))
                return refuse(caller, admission->session, named,
                              QStringLiteral("writes only rows with %1").arg(required), error);
        }
        if (!bound)
            continue;
        // An insert must name the session's user. Another change may leave the column out, since
        // the scope set after the loop names the user whose rows it may find, but it may not hand
        // a row over to somebody else.
        const QVariant *written = valueNamed(change.newValues, statement.ownUser);
        const bool others = change.kind == ChangeKind::Insert ? !written || !isUser(*written, user)
                                                              : written && !isUser(*written, user);
        if (others)
            return refuse(caller, admission->session, named,
                          QStringLiteral("writes a row of another user than the session's"), error);
    }
    if (bound)
        admission->scope = RowScope{QString::fromLatin1(statement.ownUser), user};
    // The chain stops at the first failure, so a refused request reads no further and keeps the
    // first refusal's message.
    return admitExamChanges(caller, named, request, admission, error) &&
           admitPaperStanding(caller, named, request, *admission, error) &&
           admitHandIn(caller, named, request, admission, error);
}

// Holds the exams that a bound session writes to those it has a right to: a student's must be ones
// the student may take, other users' must be ones they created. In the exam table itself, users
// other than students are judged by creatorid, because a new row has no stored exam to look up
// yet.
bool AccessGate::admitExamChanges(const CallOrigin &caller, const QString &named, const ApplyRequest &request,
                                  Admission *admission, ServiceError *error)
{
    const Statement &statement = *admission->statement;
    const Session &session = admission->session;
    if (!isExamBound(statement, session))
        return true;
    const TableDef *table = Catalogue::tableForProvider(request.provider);
    // True when the provider writes the exam table itself; a provider without a known table counts
    // as another table.
    const bool exams = table && sameName(table->name, QStringLiteral("XumExamid"));
    const bool student = roleCaller(session.role) == Student;
    QVariantList written;
    for (const Change &change : request.changes) {
        // A deletion writes no values to check. For users other than students, the scope set at
        // the end covers the rows it finds.
        if (change.kind == ChangeKind::Delete)
            continue;
        const QVariant *exam = valueNamed(change.newValues, exams && !student ? "creatorid" : statement.exam);
        // A teacher's own exam row: created by them, whatever its id will be.
        if (exams && !student) {
            // An insert must name its creator, and another change may omit it, but a creator that
            // is given must be the session's user. A null creator is refused too, since isUser
            // matches no null.
            if ((exam || change.kind == ChangeKind::Insert) && !(exam && isUser(*exam, session.userId)))
                return refuse(caller, session, named, QStringLiteral("writes an exam another user created"),
                              error);
        } else if (exam && !exam->isNull()) {
            written << *exam;
        }
    }
    QString reason;
    // Strict, so a row cannot be tied to an exam that is not stored.
    if (!examsRefused(session, written, true, &reason, error))
        return false;
    if (!reason.isEmpty())
        return refuse(caller, session, named, reason, error);
    // The rows a teacher's change or deletion finds are those of their own exams; a student's
    // are their own already.
    if (!student) {
        qint64 creator = -1;
        // examNumber leaves 0 behind when the user id is no number, so -1 is put back; otherwise
        // such a user would be scoped to the rows of creator 0.
        if (!examNumber(session.userId, &creator))
            creator = -1;
        admission->scope.examColumn = QString::fromLatin1(statement.exam);
        admission->scope.examCreator = creator;
    }
    return true;
}

// Collects in frozen those of the given exams for which the session's user has a stored hand-in.
// An exam without one is simply left out and is no error. The set is added to and not cleared, so
// callers start with an empty one.
bool AccessGate::handedIn(const Session &session, const QList<qint64> &exams, QSet<qint64> *frozen,
                          ServiceError *error)
{
    return whileReading(
        [&](QSqlDatabase &db, QString *problem) {
            for (const qint64 exam : exams) {
                HandInFreeze::Answers answers;
                bool found = false;
                if (!HandInFreeze::read(db, exam, session.userId, &answers, &found, problem))
                    return false;
                if (found)
                    frozen->insert(exam);
            }
            return true;
        },
        error);
}

// Holds a student's writes to the standing of the paper: a statement marked Open needs a paper not
// yet handed in, one marked HandedIn needs the hand-in to be stored first. Other roles, and
// statements marked Any, pass.
bool AccessGate::admitPaperStanding(const CallOrigin &caller, const QString &named,
                                    const ApplyRequest &request, const Admission &admission,
                                    ServiceError *error)
{
    const Statement &statement = *admission.statement;
    if (statement.paper == Paper::Any || roleCaller(admission.session.role) != Student)
        return true;
    QList<qint64> exams;
    for (const Change &change : request.changes) {
        // The new values come first; the old row serves a deletion, or a change that leaves the
        // exam column alone.
        const QVariant *given = valueNamed(change.newValues, "examid");
        if (!given)
            given = valueNamed(change.oldValues, "examid");
        qint64 exam = 0;
        // A change that names no exam finds only rows written after a hand-in, which the checks
        // below hold to the stored items.
        if (given && examNumber(*given, &exam) && !exams.contains(exam))
            exams << exam;
    }
    QSet<qint64> frozen;
    if (!handedIn(admission.session, exams, &frozen, error))
        return false;
    // With changes for exams 7 and 9, of which 7 is handed in, an Open statement is refused
    // because of 7 and a HandedIn statement because of 9.
    for (const qint64 exam : exams) {
        if (statement.paper == Paper::Open && frozen.contains(exam))
            return refuse(caller, admission.session, named,
                          QStringLiteral("writes answers of exam %1, whose paper is handed in").arg(exam),
                          error);
        if (statement.paper == Paper::HandedIn && !frozen.contains(exam))
            return refuse(
                caller, admission.session, named,
                QStringLiteral("writes the hand-in of exam %1 before its paper is handed in").arg(exam),
                error);
    }
    return true;
}

// Compares what a student hands in with what is stored, as the statement's verify kind demands.
// For the two practice kinds it also leaves a follow-up in admission.alongside.
bool AccessGate::admitHandIn(const CallOrigin &caller, const QString &named, const ApplyRequest &request,
                             Admission *admission, ServiceError *error)
{
    const Statement &statement = *admission->statement;
    if (statement.verify == Verify::Nothing || roleCaller(admission->session.role) != Student)
        return true;
    const QString user = admission->session.userId;
    QString refusal;
    if (!whileReading(
            [&](QSqlDatabase &db, QString *problem) {
                // agrees gives false both for a disagreement and for a failed read. A filled
                // refusal marks the former, and the read must then end as a success, or the
                // student's mistake would be reported as a database failure.
                return HandInCheck::agrees(db, statement.verify, request.changes, user, &refusal, problem) ||
                       !refusal.isEmpty();
            },
            error))
        return false;
    if (!refusal.isEmpty())
        return refuse(caller, admission->session, named, refusal, error);
    // A practice's check counts what it earned; its score row takes the count.
    const QVector<Change> changes = request.changes;
    // The functions are stored in the admission and run after this method has returned, so they
    // capture copies; references to the local variables would dangle.
    if (statement.verify == Verify::PracticeCounters)
        admission->alongside = [user, changes](QSqlDatabase &db, const ApplyReply &reply, QString *problem) {
            return PracticeTally::count(db, user, changes, reply, problem);
        };
    else if (statement.verify == Verify::PracticeScore)
        admission->alongside = [user](QSqlDatabase &db, const ApplyReply &, QString *problem) {
            return PracticeTally::clear(db, user, problem);
        };
    return true;
}

// Needs an exam column or parameter, a logged-in user and a role the statement lists. It goes by
// the role of the session alone, so a grant such as the proctor's neither adds nor lifts this
// binding.
bool AccessGate::isExamBound(const Statement &statement, const Session &session)
{
    return statement.exam && !session.userId.isEmpty() && (roleCaller(session.role) & statement.examBound);
}

// Runs a check inside a database read and reports its failure as a Database error. The check must
// return false only when reading failed; what it finds, such as a refusal, has to leave through
// captured variables.
bool AccessGate::whileReading(const std::function<bool(QSqlDatabase &, QString *)> &check,
                              ServiceError *error)
{
    QString problem;
    return m_database.read(check, &problem) || storeFailed(problem, error);
}

// The result tells whether the check could be made, not whether the exams are allowed: a refusal
// returns true with reason filled, so callers must look at both. Values that name no exam and
// duplicates are dropped first; from 7, "7", null and 9, the exams 7 and 9 are looked up once
// each.
bool AccessGate::examsRefused(const Session &session, const QVariantList &exams, bool strict, QString *reason,
                              ServiceError *error)
{
    reason->clear();
    QList<qint64> ids;
    for (const QVariant &value : exams) {
        qint64 exam = 0;
        if (examNumber(value, &exam) && !ids.contains(exam))
            ids << exam;
    }
    if (ids.isEmpty())
        return true;
    const bool student = roleCaller(session.role) == Student;
    return whileReading(
        [&](QSqlDatabase &db, QString *problem) {
            // The role picks the question asked of the stored exam: whether a student may take it,
            // or whether another user created it.
            for (const qint64 exam : ids) {
                const ExamAccess::Verdict verdict =
                    student ? ExamAccess::candidate(db, exam, session.userId, problem)
                            : ExamAccess::creator(db, exam, session.userId, problem);
                if (verdict == ExamAccess::Verdict::Failed)
                    return false;
                // A missing exam is refused only under strict, which the checks of written rows
                // and of hand-ins pass; the checks of a statement's parameter and rows let it
                // through.
                if (verdict == ExamAccess::Verdict::Refused ||
                    (strict && verdict == ExamAccess::Verdict::NoSuchExam)) {
                    *reason = student
                                  ? QStringLiteral("names exam %1, which this student may not take").arg(exam)
                                  : QStringLiteral("names exam %1, which this user did not create").arg(exam);
                    // Ends the read as a success at the first refused exam, so reason names that
                    // one and the rest are not looked up.
                    return true;
                }
            }
            return true;
        },
        error);
}

// Completes admission on the rows a statement found, for what could not be judged beforehand. It
// blanks codes and answer keys first, then tests whether the rows belong to exams the session may
// see.
bool AccessGate::admitExamRows(const CallOrigin &caller, const Admission &admission,
                               const CommandRequest &request, OpenReply *reply, ServiceError *error)
{
    if (!admission.statement)
        return true;
    const Statement &statement = *admission.statement;
    // The exam office's code of a bank exam is no student's business.
    if (roleCaller(admission.session.role) == Student &&
        sameName(request.provider, QStringLiteral("XumexamidProvider"))) {
        const int code = fieldIndex(*reply, "examcomkey");
        for (QVector<QVariant> &row : reply->rows) {
            if (code >= 0)
                row[code] = QVariant();
        }
    }
    // Both must run before the returns below, because they also concern statements that take their
    // exam as a parameter or are not bound to exams.
    if (!withholdExamCodes(admission, request, reply, error) ||
        !withholdKeys(admission, request, reply, error))
        return false;
    if (!isExamBound(statement, admission.session) || isParameter(statement.exam))
        return true;
    const int column = fieldIndex(*reply, statement.exam);
    if (column < 0)
        return true;
    QVariantList exams;
    for (const QVector<QVariant> &row : reply->rows)
        exams << row.at(column);
    QString reason;
    if (!examsRefused(admission.session, exams, false, &reason, error))
        return false;
    // One row of a refused exam refuses the whole reply; such rows are not filtered out.
    return reason.isEmpty() ||
           refuse(caller, admission.session, statementName(Kind::Open, request.provider, request.command),
                  reason, error);
}

// Blanks exam codes in rows of exams and of extensions, except for the roles Office and Admin. It
// first gathers code and creator per exam, then decides row by row. Since the role is tested and
// not the grants, a session that only gave the proctor password is still subject to it.
bool AccessGate::withholdExamCodes(const Admission &admission, const CommandRequest &request,
                                   OpenReply *reply, ServiceError *error)
{
    const Session &session = admission.session;
    const bool exams = sameName(request.provider, QStringLiteral("XumexamidProvider"));
    const bool delays = sameName(request.provider, QStringLiteral("ExamDelayProvider"));
    if ((!exams && !delays) || (roleCaller(session.role) & (Office | Admin)))
        return true;
    const int code = fieldIndex(*reply, exams ? "examidkey" : "examcode");
    const int examColumn = fieldIndex(*reply, "examid");
    if (code < 0)
        return true;
    // A code the caller typed himself tells him nothing: the statement found the row by it.
    const QString typed = typedCodeParameter(*admission.statement);
    // Null when the statement takes no typed code or the request left it out; then no row is
    // spared for having been found by its code.
    const Param *typedParam =
        exams && !typed.isEmpty() ? paramNamed(request, typed.toLatin1().constData()) : nullptr;
    struct Exam
    {
        QVariant code;
        QVariant creator;
    };
    const bool student = roleCaller(session.role) == Student;
    // Students need no creator, since a student's row does not count as their own below. For other
    // users, exam rows without this column have to be looked up in the database.
    const int creatorColumn = fieldIndex(*reply, "creatorid");
    // An exam's own row holds its code and creator; an extension's exam is read.
    const bool fromRows = exams && (student || creatorColumn >= 0);
    QHash<qint64, Exam> codes;
    for (const QVector<QVariant> &row : reply->rows) {
        qint64 exam = 0;
        if (examColumn >= 0 && examNumber(row.at(examColumn), &exam))
            codes.insert(
                exam, fromRows ? Exam{row.at(code), creatorColumn >= 0 ? row.at(creatorColumn) : QVariant()}
                               : Exam{});
    }
    if (!fromRows &&
        !whileReading(
            [&](QSqlDatabase &db, QString *problem) {
                for (auto it = codes.begin(); it != codes.end(); ++it) {
                    PreparedQuery query = Database::prepare(
                        db,
                        QStringLiteral(
                            "SELECT \"examidkey\", \"creatorid\" FROM \"xumexamid\" WHERE \"examid\" = ?"),
                        problem);
                    if (!query.isValid() || !query.exec({it.key()}, problem))
                        return false;
                    // An exam that is not stored keeps its empty entry. With a null creator and a
                    // null code, its rows count neither as the caller's own nor as showing the
                    // exam's code.
                    if (query->next())
                        *it = Exam{query->value(0), query->value(1)};
                }
                return true;
            },
            error))
        return false;
    for (int i = 0; i < reply->rows.size(); ++i) {
        const QVector<QVariant> &row = reply->rows.at(i);
        qint64 exam = 0;
        const Exam stored =
            examColumn >= 0 && examNumber(row.at(examColumn), &exam) ? codes.value(exam) : Exam{};
        // Teachers and the bank's users keep the codes of the exams they created.
        const bool own = !student && isUser(stored.creator, session.userId);
        // Nulls are ruled out first, because a null converts to 0 and would pass for a code of 0.
        // The rest is compared as numbers, whatever type the columns come in.
        const bool isKey = !stored.code.isNull() && !row.at(code).isNull() &&
                           row.at(code).toLongLong() == stored.code.toLongLong();
        // isUser serves here as a plain comparison that takes "0042" and 42 as equal; it has
        // nothing to do with users in this place.
        if (own || (typedParam && isKey && isUser(typedParam->value, row.at(code).toString())))
            continue;
        // An extension's code comes back withheld where it is the exam's, so that what the
        // workstation is told is the server's word; another code is no secret, and a missing one
        // shows as -1, which no exam has.
        QVariant shown;
        // For an extension of an exam with code 4321, a row with 4321 becomes null, a row with
        // 1234 keeps it, and a null row shows -1. In rows of exams the value stays null, so the
        // code is blanked.
        if (delays && !isKey)
            shown = row.at(code).isNull() ? QVariant(-1) : row.at(code);
        // row is a reference into the list, and writing may detach the list, so row must not be
        // read after the assignment.
        if (shown != row.at(code))
            reply->rows[i][code] = shown;
    }
    return true;
}

// Blanks the answer column in a student's rows until that student's hand-in of the exam is stored.
// Rows of different exams in one reply are judged separately. Two providers have such a column
// here; replies of others pass unchanged.
bool AccessGate::withholdKeys(const Admission &admission, const CommandRequest &request, OpenReply *reply,
                              ServiceError *error)
{
    if (roleCaller(admission.session.role) != Student)
        return true;
    const char *keyField = sameName(request.provider, QStringLiteral("ExamitemProvider")) ? "Answer"
                           : sameName(request.provider, QStringLiteral("DSPExamFill"))    ? "FillAns"
                                                                                          : nullptr;
    const int key = keyField ? fieldIndex(*reply, keyField) : -1;
    const int examColumn = fieldIndex(*reply, "examid");
    if (key < 0)
        return true;
    QList<qint64> exams;
    for (const QVector<QVariant> &row : reply->rows) {
        qint64 exam = 0;
        if (examColumn >= 0 && examNumber(row.at(examColumn), &exam) && !exams.contains(exam))
            exams << exam;
    }
    QSet<qint64> frozen;
    if (!handedIn(admission.session, exams, &frozen, error))
        return false;
    // The keys of a paper still being answered stay on the server.
    for (QVector<QVariant> &row : reply->rows) {
        qint64 exam = 0;
        // A row whose exam cannot be told loses its key as well, so a reply without the exam
        // column shows none.
        if (examColumn < 0 || !examNumber(row.at(examColumn), &exam) || !frozen.contains(exam))
            row[key] = QVariant();
    }
    return true;
}

// A method has no provider, so it is looked up by its name alone. The two picture checks follow;
// they pass at once when the statement is not bound to exams for the session's role.
bool AccessGate::admitCall(const CallOrigin &caller, const CallRequest &request, Admission *admission,
                           ServiceError *error)
{
    if (!identify(caller, admission, error))
        return false;
    if (isServiceCall(caller))
        return true;
    const QString named = statementName(Kind::Call, {}, request.method);
    return admitStatement(caller, named, {}, find(Kind::Call, {}, request.method), admission, error) &&
           admitPictureChanges(caller, named, request, *admission, error) &&
           admitPictureRead(caller, named, request, *admission, error);
}

// Lets a student read a picture when at least one exam that uses it is one the student may take.
// The exams come from the picture's own row and from the items that show it.
bool AccessGate::admitPictureRead(const CallOrigin &caller, const QString &named, const CallRequest &request,
                                  const Admission &admission, ServiceError *error)
{
    const Statement &statement = *admission.statement;
    const Session &session = admission.session;
    if (statement.kind != Kind::Call || roleCaller(session.role) != Student ||
        !isExamBound(statement, session) || request.args.isEmpty() || !request.args.at(0).isInteger())
        return true; // the method itself refuses an argument that is no picture id
    const qint64 picture = request.args.at(0).toInteger();
    bool open = false;
    if (!whileReading(
            [&](QSqlDatabase &db, QString *problem) {
                QList<qint64> exams;
                bool stored = false;
                // The same picture can be found by more than one query, and the results are added
                // together. The last query yields 0 for a picture of the bank, which the loop
                // below takes as belonging to no exam.
                for (const QString &sql :
                     {QStringLiteral("SELECT \"examid\" FROM \"examimage\" WHERE \"id\" = ?"),
                      QStringLiteral("SELECT DISTINCT \"examid\" FROM \"examitem\" WHERE \"isimage\" = ?"),
                      QStringLiteral("SELECT 0 FROM \"naexam\" WHERE \"isimage\" = ?")}) {
                    PreparedQuery query = Database::prepare(db, sql, problem);
                    if (!query.isValid() || !query.exec({picture}, problem))
                        return false;
                    while (query->next()) {
                        stored = true;
                        exams << query->value(0).toLongLong();
                    }
                }
                // No such picture: the method finds nothing either.
                open = !stored;
                // One exam is enough: a picture used by exams 7 and 9 opens to a student who may
                // take only 9. The loop stops as soon as that is found.
                for (int i = 0; i < exams.size() && !open; ++i) {
                    // The bank's pictures and those of no exam are no exam's secret.
                    if (exams[i] <= 0) {
                        open = true;
                        break;
                    }
                    const ExamAccess::Verdict verdict =
                        ExamAccess::candidate(db, exams[i], session.userId, problem);
                    if (verdict == ExamAccess::Verdict::Failed)
                        return false;
                    // Only a refusal keeps the picture closed; an id without a stored exam opens
                    // it.
                    open = verdict != ExamAccess::Verdict::Refused;
                }
                return true;
            },
            error))
        return false;
    return open ||
           refuse(caller, session, named,
                  QStringLiteral("reads picture %1, of no exam this student may take").arg(picture), error);
}

// Holds saved pictures to the user's own, in exams the user created. What the request claims is
// checked first, without the database; then the exams it names, and last the creators of the
// stored rows it would change or delete.
bool AccessGate::admitPictureChanges(const CallOrigin &caller, const QString &named,
                                     const CallRequest &request, const Admission &admission,
                                     ServiceError *error)
{
    const Statement &statement = *admission.statement;
    const Session &session = admission.session;
    // A student's session saves no picture: the method is not open to it.
    if (statement.kind != Kind::Call || roleCaller(session.role) == Student ||
        !isExamBound(statement, session))
        return true;
    QVector<Change> changes;
    QString problem;
    if (request.args.isEmpty() || !wire::changesFromCbor(request.args.at(0), &changes, &problem))
        return true; // the method itself refuses what it cannot read
    // A teacher's pictures are their own, of their own exams; a bank user's belong to no exam.
    QVariantList exams;
    QList<qint64> rows;
    for (const Change &change : changes) {
        // A changed or deleted row is found by its old id. When the request gives none, 0 is
        // looked up in its place.
        if (change.kind != ChangeKind::Insert) {
            const QVariant *id = valueNamed(change.oldValues, "id");
            rows << (id ? id->toLongLong() : 0);
        }
        if (change.kind == ChangeKind::Delete)
            continue;
        const QVariant *creator = valueNamed(change.newValues, "creatorid");
        // An insert has to name its creator, while a modification may leave the column as it is.
        if ((creator || change.kind == ChangeKind::Insert) && !(creator && isUser(*creator, session.userId)))
            return refuse(caller, session, named, QStringLiteral("writes a picture of another user"), error);
        const QVariant *exam = valueNamed(change.newValues, "examid");
        qint64 number = 0;
        // Ids of 0 and below stand for no exam, as in admitPictureRead, so there is no creator to
        // check for them.
        if (exam && examNumber(*exam, &number) && number > 0)
            exams << *exam;
    }
    QString reason;
    if (!examsRefused(session, exams, true, &reason, error))
        return false;
    if (!reason.isEmpty())
        return refuse(caller, session, named, reason, error);
    bool others = false;
    if (!whileReading(
            [&](QSqlDatabase &db, QString *failure) {
                for (const qint64 row : rows) {
                    PreparedQuery query = Database::prepare(
                        db, QStringLiteral("SELECT \"creatorid\" FROM \"examimage\" WHERE \"id\" = ?"),
                        failure);
                    if (!query.isValid() || !query.exec({row}, failure))
                        return false;
                    // The stored creator decides, since the old values in the request are only the
                    // client's word. A row that is not stored counts as nobody else's.
                    others = others || (query->next() && !isUser(query->value(0), session.userId));
                }
                return true;
            },
            error))
        return false;
    return !others ||
           refuse(caller, session, named, QStringLiteral("changes a picture of another user"), error);
}

// Puts a placeholder in the password column and, for a statement that takes a password, keeps only
// the rows whose stored hash matches the typed one. This is where a login is decided, because
// admitCommand has taken the typed password out of the statement.
bool AccessGate::showPasswords(const Admission &admission, OpenReply *reply, ServiceError *error)
{
    const int passwordColumn = fieldIndex(*reply, "userpwd");
    const int userColumn = fieldIndex(*reply, "userid");
    const bool comparesPassword = admission.statement && admission.statement->password;
    if (passwordColumn < 0 && !comparesPassword)
        return true;
    QString problem;
    // The kept rows are built apart and replace the reply's after the read has succeeded, so a
    // failed read leaves the reply as it was.
    QVector<QVector<QVariant>> kept;
    const bool ok = m_database.read(
        [&](QSqlDatabase &db, QString *failure) {
            // Starting from an empty list keeps rows from being doubled should the function run
            // more than once.
            kept.clear();
            for (QVector<QVariant> row : reply->rows) {
                PasswordStore::Stored stored;
                if (userColumn >= 0 &&
                    !PasswordStore::read(db, row.at(userColumn).toString(), &stored, failure))
                    return false;
                // A wrong password drops the row without an error, so the client sees the same
                // empty reply as for an unknown user.
                if (comparesPassword && !PasswordHash::matches(stored.hash, admission.password))
                    continue;
                if (passwordColumn >= 0)
                    row[passwordColumn] = PasswordHash::placeholder(stored.hash);
                kept << row;
            }
            return true;
        },
        &problem);
    if (!ok)
        return storeFailed(problem, error);
    // Rows of tables with server row ids do not reach here: ExamUser has a key.
    reply->rows = kept;
    return true;
}

// Finishes a statement after it has run. Exam rows are trimmed first and a guess at an exam's code
// is settled; rows of users then go through the password check, lose the identity number and may
// open a session. *newToken is written only when a session was opened.
bool AccessGate::finishOpen(const CallOrigin &caller, const Admission &admission,
                            const CommandRequest &request, OpenReply *reply, QString *newToken,
                            ServiceError *error)
{
    if (!admitExamRows(caller, admission, request, reply, error))
        return false;
    if (admission.statement && !typedCodeParameter(*admission.statement).isEmpty()) {
        QString problem;
        // Any row found means that the typed code was right, which is reported under the user that
        // admitCommand made the attempt for. With no row, the miss is logged and the empty reply
        // goes out as it is.
        if (!reply->rows.isEmpty())
            return m_guesses.succeeded(GuessThrottle::Kind::ExamCode, admission.session.userId,
                                       caller.address, &problem) ||
                   storeFailed(problem, error);
        m_log.write(caller.address, admission.session,
                    statementName(Kind::Open, request.provider, request.command),
                    QStringLiteral("no exam with that code"));
        return true;
    }
    if (!sameName(request.provider, QStringLiteral("ExamUserProvider")))
        return true;
    const bool login = admission.statement && admission.statement->effect == Effect::OpensSession;
    const qsizetype users = reply->rows.size(); // before the rows of a wrong password go
    if (!showPasswords(admission, reply, error))
        return false;
    // The identity number opens a password reset: only the exam office and administrators see it.
    const int identity = fieldIndex(*reply, "sid");
    // This is the session from before the login, so the reply to the login itself has the number
    // blanked too, unless the caller already was one of these roles.
    if (identity >= 0 && !(roleCaller(admission.session.role) & (Office | Admin))) {
        for (QVector<QVariant> &row : reply->rows)
            row[identity] = QVariant();
    }
    // The count taken before the password check tells an unknown user from a wrong password. That
    // difference goes to the log only; the reply is empty in both cases.
    if (login && reply->rows.size() != 1) {
        const auto typed = std::find_if(request.params.cbegin(), request.params.cend(), [](const Param &p) {
            return bareName(p.name) == QLatin1String("Q1");
        });
        EventLog::loginFailed(caller.address,
                              typed == request.params.cend() ? QString() : typed->value.toString(),
                              users == 0 ? QStringLiteral("no such user") : QStringLiteral("wrong password"));
    }
    if (!admission.statement)
        return true;
    const Effect effect = admission.statement->effect;
    if (effect != Effect::OpensSession && effect != Effect::OpensResetSession)
        return true;
    // Comes before the test for a barred user, so a barred user's right password is still reported
    // to the throttle as a success.
    if (!judgeGuess(caller, admission, request, *reply, error))
        return false;
    if (reply->rows.size() != 1)
        return true;
    const QVector<QVariant> &row = reply->rows.first();
    // Reads a column of the one remaining row as trimmed text. A missing column gives an empty
    // text, which makes the role below 0.
    const auto text = [&](const char *field) {
        const int column = fieldIndex(*reply, field);
        return column < 0 ? QString() : row.at(column).toString().trimmed();
    };
    // A barred user hears so from the client; no session opens for them.
    if (text("status") == QLatin1String("0")) {
        if (login)
            EventLog::loginFailed(caller.address, text("userid"), QStringLiteral("barred"));
        return true;
    }
    const int role = text("usertype").toInt();
    // A login opens a session with the user's role and no grants. An identity check opens one with
    // the Reset grant, and with role 1 for a student but 0 for anyone else, so a teacher's
    // identity number does not yield a teacher's role.
    Session session;
    QString problem;
    // A student's identity check logs the student in, as the reset then does on the client.
    const bool opened =
        effect == Effect::OpensSession
            ? m_sessions.open(caller.token, text("userid"), role, 0, &session, &problem)
            : m_sessions.open(caller.token, text("userid"), role == 1 ? 1 : 0, Reset, &session, &problem);
    if (!opened)
        return storeFailed(problem, error);
    if (login)
        EventLog::loginSucceeded(caller.address, session.userId, role);
    *newToken = session.token;
    // A student's identity check lets them in with the identity characters as the password.
    if (effect == Effect::OpensResetSession && role == 1) {
        // Q2 is the identity text as typed. It becomes the student's password, trimmed, which is
        // why it is read from the request and not from the row.
        const Param *typed = paramNamed(request, "Q2");
        if (!studentPasswordReset(text("userid"), typed ? typed->value.toString().trimmed() : QString(),
                                  error))
            return false;
    }
    return true;
}

// Stores the identity characters as the student's new password. The hash is made before the write
// begins, since password hashing is slow by design and would otherwise hold the write open.
bool AccessGate::studentPasswordReset(const QString &userId, const QString &identity, ServiceError *error)
{
    const QString hash = PasswordHash::make(identity);
    // An empty hash is the sign that hashing failed; the old password is then left in place.
    if (hash.isEmpty()) {
        *error =
            ServiceError::make(ServiceError::Kind::Internal, QStringLiteral("a password cannot be hashed"));
        return false;
    }
    QString problem;
    const WriteOutcome outcome = m_database.write(
        [&](QSqlDatabase &db, QString *failure) {
            return PasswordStore::write(db, userId, identity, hash, failure) ? WriteOutcome::Commit
                                                                             : WriteOutcome::Failed;
        },
        &problem);
    // Any outcome other than a commit is reported as a failure of the database.
    return outcome == WriteOutcome::Commit || storeFailed(problem, error);
}

// Runs the methods that act on the session, the guesses or the hand-in. *handled is false for the
// rest, which are left to the caller; a call with the service key has no statement and so is among
// them. A true result with *handled false is therefore not an answer yet.
bool AccessGate::sessionCall(const CallOrigin &caller, const Admission &admission, const CallRequest &request,
                             QCborValue *result, QString *newToken, bool *handled, ServiceError *error)
{
    *handled = admission.statement && admission.statement->effect != Effect::None;
    if (!*handled)
        return true;
    // A copy, because the grants may change below while the admission stays as it was.
    Session session = admission.session;
    QString problem;
    const QString named = statementName(Kind::Call, {}, request.method);
    switch (admission.statement->effect) {
    case Effect::EndsSession:
        if (!m_sessions.end(session.token, &problem))
            return storeFailed(problem, error);
        // A session without a user ends without an entry, as there is nobody to name in it.
        if (!session.userId.isEmpty())
            EventLog::sessionEnded(caller.address, session.userId, session.role);
        *result = QCborValue(true);
        return true;
    case Effect::ChecksProctor:
    case Effect::ChecksStaffCode: {
        if (request.args.size() != 1 || !request.args.at(0).isString()) {
            *error = ServiceError::make(ServiceError::Kind::BadParameter,
                                        QStringLiteral("the method takes one text argument"));
            return false;
        }
        const QString answer = request.args.at(0).toString();
        const bool proctor = admission.statement->effect == Effect::ChecksProctor;
        // The proctor password and the staff codes are counted under one kind, so misses at one
        // also weigh on the other. Before a login the account is empty, and the address is what
        // tells callers apart.
        if (!admitGuess(caller, session, named, GuessThrottle::Kind::Proctor, session.userId, error))
            return false;
        // A staff code is right when it matches any one of the configured hashes, while the
        // proctor password has a single hash.
        const bool matches = proctor
                                 ? PasswordHash::matches(m_secrets.proctorPasswordHash, answer)
                                 : std::any_of(m_secrets.staffCodeHashes.cbegin(),
                                               m_secrets.staffCodeHashes.cend(), [&](const QString &hash) {
                                                   return PasswordHash::matches(hash.trimmed(), answer);
                                               });
        *result = QCborValue(matches);
        // Reported before a grant is given, so a failure here leaves the session without it.
        if (matches &&
            !m_guesses.succeeded(GuessThrottle::Kind::Proctor, session.userId, caller.address, &problem))
            return storeFailed(problem, error);
        // A wrong answer is a normal reply of false and not an error; the text that was typed is
        // kept out of the log.
        if (!matches) {
            m_log.write(caller.address, session, named,
                        proctor ? QStringLiteral("wrong proctor password")
                                : QStringLiteral("wrong staff code"));
            return true;
        }
        // A right staff code changes nothing in the session; the client just gets true.
        if (!proctor)
            return true;
        // An open session keeps its token and its other grants and gains Proctor. Without one, a
        // new session is opened that has no user and role 0, and its token must reach the client
        // for the grant to be of use.
        if (session.isOpen()) {
            session.grants |= Proctor;
            if (!m_sessions.update(session, &problem))
                return storeFailed(problem, error);
            return true;
        }
        // The login form's panels, before anyone logs in.
        if (!m_sessions.open({}, {}, 0, Proctor, &session, &problem))
            return storeFailed(problem, error);
        *newToken = session.token;
        return true;
    }
    case Effect::HandsIn:
        return handIn(caller, session, named, request, result, error);
    // *handled was set for any effect other than None, so an effect without a case here has to be
    // handed back to the caller.
    default:
        *handled = false;
        return true;
    }
}

// Stores a student's answers as the frozen hand-in of an exam. From then on admitPaperStanding
// refuses further answers to that paper, and withholdKeys lets its keys through to the student.
bool AccessGate::handIn(const CallOrigin &caller, const Session &session, const QString &named,
                        const CallRequest &request, QCborValue *result, ServiceError *error)
{
    qint64 exam = 0;
    HandInFreeze::Answers answers;
    if (!HandInFreeze::fromArguments(request.args, &exam, &answers)) {
        *error = ServiceError::make(ServiceError::Kind::BadParameter,
                                    QStringLiteral("the method takes an exam and two maps of answers"));
        return false;
    }
    *result = QCborValue(true);
    // Only a student's keys are held back; anyone else's hand-in has nothing to freeze.
    if (roleCaller(session.role) != Student)
        return true;
    QString reason;
    // Strict, so a hand-in is stored only for an exam that exists and that this student may take.
    if (!examsRefused(session, {exam}, true, &reason, error))
        return false;
    if (!reason.isEmpty())
        return refuse(caller, session, named, reason, error);
    QString problem;
    // Taken before the write begins, so time spent waiting for the database does not make the
    // hand-in look later.
    const QDateTime at = QDateTime::currentDateTime();
    const WriteOutcome outcome = m_database.write(
        [&](QSqlDatabase &db, QString *failure) {
            return HandInFreeze::freeze(db, exam, session.userId, answers, at, failure)
                       ? WriteOutcome::Commit
                       : WriteOutcome::Failed;
        },
        &problem);
    // *result already holds true at this point, so the caller must go by the returned value.
    return outcome == WriteOutcome::Commit || storeFailed(problem, error);
}

} // namespace xumexam
