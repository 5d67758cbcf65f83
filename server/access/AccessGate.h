#pragma once

#include "ChangeResolver.h"
#include "GuessThrottle.h"
#include "RefusalLog.h"
#include "ServiceError.h"
#include "Session.h"
#include "StatementRegistry.h"
#include "WireMessages.h"

#include <QSet>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>

namespace xumexam {

class Database;
class SessionStore;

// Where a call comes from, as the HTTP front read it.
struct CallOrigin
{
    QString address;
    QString token;      // the session token the client sent; empty: none
    QString serviceKey; // the service key the client sent; empty: none
    QString movedFrom;  // the server a workstation's session left for this one; empty: none
};

// What the gate decided for one call it let through.
struct Admission
{
    Session session;
    // nullptr: the service key, under which the providers' own rules are the whole filter
    const StatementRegistry::Statement *statement = nullptr;
    RowScope scope;         // apply: the only user whose rows a modification or deletion may find
    QString password;       // what the caller typed, for a statement that compares it with the stored hash
    QString guessedAccount; // a login's or identity check's user id, counted as a miss until found right
    // Apply: what the server keeps of the changes, in the transaction that applies them.
    ChangeResolver::Alongside alongside;
};

// Who may run what: a call runs only when its statement is registered for the caller's session,
// names only the caller's own rows where the registry says so, and writes only what it may.
// Every refusal is logged. Also opens, changes and ends sessions as the statements do.
class AccessGate
{
public:
    struct Secrets
    {
        QString serviceKey;          // empty: there is none
        QString proctorPasswordHash; // empty: no proctor password matches
        QStringList staffCodeHashes;
    };

    AccessGate(Database &database, SessionStore &sessions, Secrets secrets);

    // The caller's session, for a call that carries several statements: each is then admitted
    // under it (identified) instead of looking it up again.
    bool sessionOf(const CallOrigin &caller, Session *session, ServiceError *error);
    bool admitCommand(const CallOrigin &caller, StatementRegistry::Kind kind, CommandRequest *request,
                      Admission *admission, ServiceError *error, const Session *identified = nullptr);
    bool admitApply(const CallOrigin &caller, const ApplyRequest &request, Admission *admission,
                    ServiceError *error);
    bool admitCall(const CallOrigin &caller, const CallRequest &request, Admission *admission,
                   ServiceError *error);

    // After an open: rows whose password does not match are left out, stored passwords are shown
    // only as placeholders, and a login or identity check opens its session (*newToken).
    bool finishOpen(const CallOrigin &caller, const Admission &admission, const CommandRequest &request,
                    OpenReply *reply, QString *newToken, ServiceError *error);
    // The methods that are about the session itself (ending it, the proctor password, the staff
    // codes); false in *handled for every other method.
    bool sessionCall(const CallOrigin &caller, const Admission &admission, const CallRequest &request,
                     QCborValue *result, QString *newToken, bool *handled, ServiceError *error);

private:
    // The event of a session that came over from another server.
    static void logMove(const CallOrigin &caller, const Session &session);
    bool identify(const CallOrigin &caller, Admission *admission, ServiceError *error,
                  const Session *identified = nullptr);
    // Whether the caller sent the server's service key, which runs any statement.
    bool isServiceCall(const CallOrigin &caller) const;
    // text: the statement as the caller wrote it, whose TOP n may not ask for more rows.
    bool admitStatement(const CallOrigin &caller, const QString &named, const QString &text,
                        const StatementRegistry::Statement *statement, Admission *admission,
                        ServiceError *error);
    // SaveExamPicture for a teacher or bank user: only their own pictures, of their own exams.
    bool admitPictureChanges(const CallOrigin &caller, const QString &named, const CallRequest &request,
                             const Admission &admission, ServiceError *error);
    // GetExamimageid for a student: a picture of an exam he may take, of an item of one, of the
    // practice's bank, or of no exam.
    bool admitPictureRead(const CallOrigin &caller, const QString &named, const CallRequest &request,
                          const Admission &admission, ServiceError *error);
    // Whether the row scope binds this session for statement.
    static bool isBound(const StatementRegistry::Statement &statement, const Session &session);
    // Whether the statement's exam binds this session.
    static bool isExamBound(const StatementRegistry::Statement &statement, const Session &session);
    // Runs check on a read connection; false with *error set when the database fails.
    bool whileReading(const std::function<bool(QSqlDatabase &, QString *)> &check, ServiceError *error);
    // The exams named in values that the session may not work on, as a refusal's reason; empty
    // when it may work on all. An exam that does not exist is refused only when strict.
    bool examsRefused(const Session &session, const QVariantList &exams, bool strict, QString *reason,
                      ServiceError *error);
    bool admitExamChanges(const CallOrigin &caller, const QString &named, const ApplyRequest &request,
                          Admission *admission, ServiceError *error);
    bool admitHandIn(const CallOrigin &caller, const QString &named, const ApplyRequest &request,
                     Admission *admission, ServiceError *error);
    bool admitExamRows(const CallOrigin &caller, const Admission &admission, const CommandRequest &request,
                       OpenReply *reply, ServiceError *error);
    bool refuse(const CallOrigin &caller, const Session &session, const QString &named, const QString &reason,
                ServiceError *error);
    bool storeFailed(const QString &problem, ServiceError *error) const;
    bool showPasswords(const Admission &admission, OpenReply *reply, ServiceError *error);
    // The exams of exams whose paper the session's student has handed in.
    bool handedIn(const Session &session, const QList<qint64> &exams, QSet<qint64> *frozen,
                  ServiceError *error);
    // Backups only while the paper is answered, the hand-in's rows only once it is handed in.
    bool admitPaperStanding(const CallOrigin &caller, const QString &named, const ApplyRequest &request,
                            const Admission &admission, ServiceError *error);
    // The exams' codes (Examidkey) reach the exam office, administrators and the exam's creator
    // only, or a caller who typed the code; an extension's code is never shown to anyone else, and
    // only the extensions that carry the right code come back to them.
    bool withholdExamCodes(const Admission &admission, const CommandRequest &request, OpenReply *reply,
                           ServiceError *error);
    // A student reads the keys of items and blanks only of a paper he has handed in.
    bool withholdKeys(const Admission &admission, const CommandRequest &request, OpenReply *reply,
                      ServiceError *error);
    bool handIn(const CallOrigin &caller, const Session &session, const QString &named,
                const CallRequest &request, QCborValue *result, ServiceError *error);
    bool studentPasswordReset(const QString &userId, const QString &identity, ServiceError *error);
    // Counts a guess of kind; false with a 429 refusal, logged, while the account or the address waits.
    bool admitGuess(const CallOrigin &caller, const Session &session, const QString &named,
                    GuessThrottle::Kind kind, const QString &account, ServiceError *error);
    // A login or identity check read its rows: one row is a right guess, anything else a logged miss.
    bool judgeGuess(const CallOrigin &caller, const Admission &admission, const CommandRequest &request,
                    const OpenReply &reply, ServiceError *error);

    Database &m_database;
    SessionStore &m_sessions;
    Secrets m_secrets;
    QByteArray m_serviceKeyDigest; // empty: there is no service key
    RefusalLog m_log;
    GuessThrottle m_guesses;
};

} // namespace xumexam
