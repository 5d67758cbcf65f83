/*
 * Replaces digits by the symbol at their index in Symbols; apply leaves six-character text alone
 * and hands the rest to substituteDigits.
 */
#include "PasswordSubstitution.h"

namespace xumexam {

const QString PasswordSubstitution::Symbols = QStringLiteral("!@#$%^&*()");

QString PasswordSubstitution::apply(const QString &password)
{
    return password.size() == 6 ? password : substituteDigits(password);
}

QString PasswordSubstitution::substituteDigits(const QString &password)
{
    QString out = password;
    for (QChar &c : out) {
        // Only ASCII digits have an index in Symbols: "a10" becomes "a@!".
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = Symbols.at(c.unicode() - '0');
    }
    return out;
}

int PasswordSubstitution::symbolCount(const QString &password)
{
    int count = 0;
    for (const QChar c : password)
        count += Symbols.contains(c) ? 1 : 0;
    return count;
}

} // namespace xumexam
