/*
 * Judges a password change on the three typed texts alone and returns the first rule broken, so a
 * short password that also differs from its confirmation is TooShort.
 */
#include "NewPasswordCheck.h"

#include "PasswordSubstitution.h"
#include "text/Trim.h"

namespace {
constexpr int kMinimumLength = 8;
} // namespace

NewPasswordCheck::Verdict NewPasswordCheck::check(const QString &oldText, const QString &newText,
                                                  const QString &confirmText)
{
    const QString oldPassword = xumexam::Trim(oldText);
    const QString newPassword = xumexam::Trim(newText);
    const QString confirmation = xumexam::Trim(confirmText);
    if (oldPassword.isEmpty() || newPassword.isEmpty() || confirmation.isEmpty())
        return Incomplete;
    // The trimmed password is the one stored, so its length is what counts.
    if (newPassword.size() < kMinimumLength)
        return TooShort;
    if (newPassword != confirmation)
        return Mismatch;
    // One character of the substitution table is still accepted; the second one refuses the
    // password.
    if (xumexam::PasswordSubstitution::symbolCount(newPassword) >= 2)
        return TooManySymbols;
    return Accepted;
}
