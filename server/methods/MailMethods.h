#pragma once

#include "ServerClock.h"
#include "ServiceError.h"
#include "Session.h"
#include "WireMessages.h"

#include <functional>
#include <QCborValue>

class QSqlDatabase;

namespace xumexam {

class Database;
class MailTransport;

// The mails the server sends for the caller's session with its own mail account, so that no
// workstation holds the account and no caller chooses or sees a reset password.
class MailMethods
{
public:
    MailMethods(Database &database, MailTransport &transport, ServerClock clock);

    // MailNewPassword(address): draws the reset session user's new password, stores it with the
    // address (the one typed is taken only when the row has none) and mails it; the old password
    // is put back when the mail cannot go out. The result says whether it went and where to:
    // {"sent": bool, "address": text}, the address empty when there is none to mail to.
    bool mailNewPassword(const Session &session, const QCborArray &args, QCborValue *result,
                         ServiceError *error);
    // MailPracticePaper(course, type, file name, bytes, address): the checked paper to the session
    // user's stored address (the typed one stored first when the row has none). Whether it went.
    bool mailPracticePaper(const Session &session, const QCborArray &args, QCborValue *result,
                           ServiceError *error);

private:
    struct User
    {
        QString name;
        QString email;
    };
    bool readUser(const QString &userId, User *user, bool *found, ServiceError *error);
    // The address to mail to: the stored one, else the typed one, then stored; empty: none.
    bool recipient(const QString &userId, const User &user, const QString &typed, QString *address,
                   ServiceError *error);
    bool write(const std::function<bool(QSqlDatabase &, QString *)> &job, ServiceError *error);

    Database &m_database;
    MailTransport &m_transport;
    ServerClock m_clock;
};

} // namespace xumexam
