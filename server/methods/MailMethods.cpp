/*
 * Mails the session's user a new password or a practice paper. Both calls check their arguments,
 * read the user's row, settle on an address, storing a typed one when the row has none, and hand a
 * message to the transport. A send that fails is logged and reported in the result, while a false
 * return is kept for bad arguments, database trouble or a password that cannot be hashed. For the
 * password the order matters: it is stored first, mailed second, and the former one is put back if
 * the mail does not go out.
 */
#include "MailMethods.h"

#include "Database.h"
#include "EventLog.h"
#include "mail/MailTransport.h"
#include "PasswordHash.h"
#include "PasswordStore.h"
#include "ServerMails.h"

#include <QCborArray>
#include <QCborMap>
#include <QFileInfo>
#include <QRandomGenerator>

namespace xumexam {

namespace {

// Runs before the callers touch args.at(), so the positions they read are known to exist.
bool takesArguments(const QCborArray &args, int count, ServiceError *error)
{
    if (args.size() == count)
        return true;
    *error = ServiceError::make(ServiceError::Kind::BadParameter,
                                QStringLiteral("the method takes %1 arguments").arg(count));
    return false;
}

ServiceError databaseError(const QString &problem)
{
    return ServiceError::make(ServiceError::Kind::Database, problem);
}

} // namespace

MailMethods::MailMethods(Database &database, MailTransport &transport, ServerClock clock)
    : m_database(database), m_transport(transport), m_clock(clock)
{}

bool MailMethods::readUser(const QString &userId, User *user, bool *found, ServiceError *error)
{
    QSqlDatabase db;
    QString problem;
    if (!m_database.readConnection(&db, &problem) || !m_database.beginRead(db, &problem)) {
        *error = databaseError(problem);
        return false;
    }
    PreparedQuery query = Database::prepare(
        db, QStringLiteral("SELECT \"username\", \"email\" FROM \"examuser\" WHERE \"userid\" = ?"),
        &problem);
    // A user without a row is no failure: the result is true with found false, so callers must
    // look at both. After a query error found is false as well.
    const bool ok = query.isValid() && query.exec({userId}, &problem);
    *found = ok && query->next();
    if (*found)
        *user = User{query->value(0).toString().trimmed(), query->value(1).toString().trimmed()};
    // Assigning an empty query lets go of the statement before the read is ended on its
    // connection; the two texts were already copied into user.
    query = PreparedQuery();
    m_database.endRead(db);
    if (!ok)
        *error = databaseError(problem);
    return ok;
}

// Turns a job's plain true or false into the outcome the database expects: true commits, false
// fails the write and its text becomes the service error.
bool MailMethods::write(const std::function<bool(QSqlDatabase &, QString *)> &job, ServiceError *error)
{
    QString problem;
    const WriteOutcome outcome = m_database.write(
        [&](QSqlDatabase &db, QString *failure) {
            return job(db, failure) ? WriteOutcome::Commit : WriteOutcome::Failed;
        },
        &problem);
    if (outcome == WriteOutcome::Commit)
        return true;
    *error = databaseError(problem);
    return false;
}

bool MailMethods::recipient(const QString &userId, const User &user, const QString &typed, QString *address,
                            ServiceError *error)
{
    // The stored address wins, and whatever was typed is then ignored, so a caller cannot redirect
    // a user's mail by typing another address.
    if (!ServerMails::isMissingAddress(user.email)) {
        *address = user.email;
        return true;
    }
    // An empty address together with true means there is nobody to mail to; false is left for a
    // failed update.
    address->clear();
    if (ServerMails::isMissingAddress(typed))
        return true;
    *address = typed.trimmed();
    // This write commits on its own, before a mail is built, so the typed address stays stored
    // even if the sending fails later.
    return write(
        [&](QSqlDatabase &db, QString *problem) {
            PreparedQuery query = Database::prepare(
                db, QStringLiteral("UPDATE \"examuser\" SET \"email\" = ? WHERE \"userid\" = ?"), problem);
            return query.isValid() && query.exec({*address, userId}, problem);
        },
        error);
}

bool MailMethods::mailNewPassword(const Session &session, const QCborArray &args, QCborValue *result,
                                  ServiceError *error)
{
    if (!takesArguments(args, 1, error))
        return false;
    User user;
    bool found = false;
    if (!readUser(session.userId, &user, &found, error))
        return false;
    QString address;
    if (found && !recipient(session.userId, user, args.at(0).toString(), &address, error))
        return false;
    // Reached both for a user without a row and for one without an address. No password has been
    // drawn yet, so the old one stays as it was.
    if (address.isEmpty()) {
        *result = QCborMap{{QStringLiteral("sent"), false}, {QStringLiteral("address"), QString()}};
        return true;
    }
    // The upper bound is exclusive, so the number runs from 100000 to 999998: six digits with no
    // leading zero.
    const QString password = QString::number(QRandomGenerator::system()->bounded(100000, 999999));
    const QString hash = PasswordHash::make(password);
    if (hash.isEmpty()) {
        *error =
            ServiceError::make(ServiceError::Kind::Internal, QStringLiteral("a password cannot be hashed"));
        return false;
    }
    // Stored before the mail goes out, so a mailed password works the moment it arrives.
    PasswordStore::Stored before;
    // The old record is read in the same write that stores the new one, so what is put back after
    // a failed mail is what this write replaced.
    if (!write(
            [&](QSqlDatabase &db, QString *problem) {
                return PasswordStore::read(db, session.userId, &before, problem) &&
                       PasswordStore::write(db, session.userId, password, hash, problem);
            },
            error))
        return false;
    QString failure;
    const bool sent =
        m_transport.send(ServerMails::newPassword(address, user.name, password, m_clock.now()), &failure);
    if (!sent) {
        // A failed send is not a failed call: the reason is logged without the password, and the
        // result carries sent as false.
        EventLog::write(QStringLiteral("mail-failed"),
                        {{QStringLiteral("user"), session.userId},
                         {QStringLiteral("mail"), QStringLiteral("new-password")},
                         {QStringLiteral("reason"), failure}},
                        true);
        // The user keeps the password they had.
        if (!write(
                [&](QSqlDatabase &db, QString *problem) {
                    return PasswordStore::write(db, session.userId, PasswordHash::placeholder(before.hash),
                                                {}, problem);
                },
                error))
            return false;
    }
    *result = QCborMap{{QStringLiteral("sent"), sent}, {QStringLiteral("address"), address}};
    return true;
}

bool MailMethods::mailPracticePaper(const Session &session, const QCborArray &args, QCborValue *result,
                                    ServiceError *error)
{
    if (!takesArguments(args, 5, error))
        return false;
    // Checked before the user is read, so a call without a paper cannot store a typed address on
    // its way to being refused.
    if (!args.at(3).isByteArray() || args.at(3).toByteArray().isEmpty()) {
        *error = ServiceError::make(ServiceError::Kind::BadParameter, QStringLiteral("the paper is missing"));
        return false;
    }
    User user;
    bool found = false;
    QString address;
    if (!readUser(session.userId, &user, &found, error) ||
        (found && !recipient(session.userId, user, args.at(4).toString(), &address, error)))
        return false;
    // The answer is the same false as for a failed send; only the failed send leaves an entry in
    // the log.
    if (address.isEmpty()) {
        *result = QCborValue(false);
        return true;
    }
    MailMessage message = ServerMails::practicePaper(address, user.name, args.at(0).toString(),
                                                     args.at(1).toString(), m_clock.now());
    // Only a name for the attachment: the paper is the bytes the session sent.
    message.attachments << MailAttachment{QFileInfo(args.at(2).toString()).fileName(),
                                          QStringLiteral("application/octet-stream"),
                                          args.at(3).toByteArray()};
    QString failure;
    const bool sent = m_transport.send(message, &failure);
    if (!sent)
        EventLog::write(QStringLiteral("mail-failed"),
                        {{QStringLiteral("user"), session.userId},
                         {QStringLiteral("mail"), QStringLiteral("practice-paper")},
                         {QStringLiteral("reason"), failure}},
                        true);
    *result = QCborValue(sent);
    return true;
}

} // namespace xumexam
