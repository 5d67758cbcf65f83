/*
 * Treats ids as equal when they are the same text or the same number, because a numeric value
 * loses the leading zeros of a typed id.
 */
#include "StudentId.h"

#include "text/Trim.h"

#include <QStringList>

namespace {

bool digitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        // isDigit also accepts digits of other scripts, hence the ASCII limit.
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    }
    return true;
}

bool sameDigits(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    return digitsOnly(a) && digitsOnly(b) && a.toLongLong() == b.toLongLong();
}

} // namespace

bool StudentId::matches(const QVariant &value) const
{
    return sameDigits(xumexam::Trim(value.toString()), text);
}

StudentId StudentId::fromNumber(const QVariant &value, const QString &name, const QStringList &typedIds)
{
    const QString digits = xumexam::Trim(value.toString());
    for (const QString &typed : typedIds) {
        // The first typed match wins: value 12 with "0012" typed gives "0012".
        if (sameDigits(xumexam::Trim(typed), digits))
            return {xumexam::Trim(typed), name};
    }
    return {digits, name};
}
