#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

#include <QStringList>
#include <QTime>

// The login: the server's clock and departments for the form, and a user's way in with an id
// and a password. The session of the module is filled only once the user row is found.
class Login
{
public:
    enum Step
    {
        Ignored,            // a box is empty: nothing happens
        RefusedFormat,      // the word null: the boxes are cleared
        Barred,             // the user may no longer log in; not counted
        Failed,             // wrong id or password: counted, the boxes are cleared
        TooManyFailures,    // the fourth failure of the run: the program ends
        ServerError,        // the server could not be asked or refused to store the track row
        OpenMenu,           // in, with a password of 8 or more characters
        OpenPasswordChange, // in, with a shorter one that must be changed first
    };
    using Result = Outcome<Step>;

    // The attempt's readings, false when the server could not give them.
    struct Activation
    {
        bool ok = false;
        QTime serverTime;
        QStringList departments;
    };

    explicit Login(UseCaseContext context) : m_context(context) {}

    // The server's time of day and the trimmed names of the departments.
    Activation activate();
    // Logs in with the id and the password as typed; a password that was stored substituted
    // has no digits left, so the stored form logs in as well.
    Result logIn(const QString &id, const QString &typedPassword);
    int failedLogins() const { return m_failedLogins; }

private:
    // "Login: " and the workstation's address as the login form shows it.
    QString trackEvent() const;

    UseCaseContext m_context;
    int m_failedLogins = 0;
};
