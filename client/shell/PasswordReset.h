#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

#include <functional>

// A forgotten password: the user row found by id and identity characters, a student let in at
// once with those characters (which the server makes the password), and a new password mailed
// by the server, which draws it, stores it before the mail goes out and puts the old one back
// when the mail cannot be sent. The workstation never sees the new password.
class PasswordReset
{
public:
    enum Step
    {
        NotFound,    // no such user: the help desk's number is given
        Barred,      // a barred user gets no new password either
        ServerError, // the server could not be asked or refused the change
        LoggedIn,    // a student, in with the identity characters: the menu opens, then the mail
        Found,       // anyone else: on to the mail
        Mailed,      // the new password is stored and on its way
        NotMailed,   // the mail failed: the old password is back
        NoAddress,   // the user gave no address: nothing changed
    };
    using Result = Outcome<Step>;

    explicit PasswordReset(UseCaseContext context) : m_context(context) {}

    // The answers to the two questions as typed.
    Result findUser(const QString &userId, const QString &identity);
    // Has the server mail a new password to the address on file; when there is none ("no" and
    // "無" are none) askAddress gives one, empty to stop.
    Result mailNewPassword(const std::function<QString()> &askAddress);
    // Ends the server session the identity check opened; the reset is over.
    void finish();

private:
    bool openUser(QString *failure);

    UseCaseContext m_context;
    QString m_userId;
    QString m_identity;
};
