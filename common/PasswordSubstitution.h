#pragma once

#include <QString>

namespace xumexam {

// How passwords are stored: a password of exactly 6 characters (an initial or reset one) as
// typed, any other with every digit replaced by its symbol. The table is fixed for the whole
// installation, since every stored password depends on it.
class PasswordSubstitution
{
public:
    // The symbol standing for each digit "0" to "9".
    static const QString Symbols;

    static QString apply(const QString &password);
    // Every digit replaced, whatever the length (a new password chosen by the user).
    static QString substituteDigits(const QString &password);
    // How many characters are symbols of the table.
    static int symbolCount(const QString &password);
};

} // namespace xumexam
