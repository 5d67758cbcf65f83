#pragma once

#include <QString>

// The checks of a password change before the server is asked, in the order they are made.
class NewPasswordCheck
{
public:
    enum Verdict
    {
        Incomplete,     // a box is empty after trimming: nothing happens
        TooShort,       // the new password, trimmed as it is stored, has fewer than 8 characters
        Mismatch,       // new and confirmation differ
        TooManySymbols, // two or more characters of the substitution table
        Accepted
    };

    static Verdict check(const QString &oldText, const QString &newText, const QString &confirmText);
};
