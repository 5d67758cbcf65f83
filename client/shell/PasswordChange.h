#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

// A user's own password change, ending in a new login with the stored form; and the exam
// office's initial password for a student.
class PasswordChange
{
public:
    enum Step
    {
        Ignored,        // a box is empty: nothing happens
        Refused,        // a check failed or the old password is wrong; nothing stored
        RefusedCleared, // as Refused, and the new password's boxes are cleared
        ServerError,    // the server could not be asked or refused the change
        Changed,        // stored, but the new login did not get through: the form closes
        LoggedIn,       // stored and logged in again with it: the user goes on in the menu
        Confirm,        // the student's row is there or not: the question of message follows
        Stored,         // the student's password is set
    };
    using Result = Outcome<Step>;

    explicit PasswordChange(UseCaseContext context) : m_context(context) {}

    QString caption() const;
    // The reminder the form shows when the password in use is short; empty otherwise.
    QString reminder() const;
    bool mayChangeStudentPasswords() const;

    // The three boxes as typed.
    Result change(const QString &oldText, const QString &newText, const QString &confirmText);

    // The exam office's two answers as typed: Confirm with the question to ask, or why not.
    Result findStudent(const QString &studentIdText, const QString &passwordText);
    // After a Yes to the question of findStudent: the password is set, or the student added.
    Result storeStudentPassword();

private:
    UseCaseContext m_context;
    QString m_studentId;
    QString m_studentPassword;
    bool m_studentFound = false;
};
