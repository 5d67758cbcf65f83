/*
 * Maps a role number to its form permissions and its exam query; an unknown role gets no
 * permissions and an empty query.
 */
#include "ManageRoles.h"

#include "settings/Settings.h"
#include "statements/AdminStatements.h"
#include "text/Trim.h"

namespace ManageRoles {

Permissions permissionsFor(int role)
{
    switch (role) {
    case 2:
        // The values follow the field order of Permissions: editing, timeChange, staffControls,
        // monitoring.
        return {true, true, false, false};
    case 5:
        return {true, true, false, true};
    case 4:
        return {false, false, true, true};
    default:
        return {};
    }
}

Query queryFor(int role, const QString &userId, const QDate &today)
{
    switch (role) {
    case 2:
        return {QLatin1String(xumexam::statements::XumexamidOfCreatorByDateDesc),
                {xumexam::Trim(userId).toInt()}};
    case 4:
        // On 10 March the bounds are 9 March and 16 March, both at the start of the day.
        return {QLatin1String(xumexam::statements::XumexamidOfDates),
                {today.addDays(-1).startOfDay(), today.addDays(6).startOfDay()}};
    case 5:
        return {QLatin1String(xumexam::statements::XumexamidAfterDateByDateDesc),
                {today.addDays(-365).startOfDay()}};
    default:
        return {};
    }
}

bool issuesBankCodes(int role, const QString &userId, const xumexam::Settings &settings)
{
    const QString account = xumexam::Trim(settings.bankCodeStaffAccount());
    // An unset account must match nobody, not even an empty user id.
    return role == 2 && !account.isEmpty() && xumexam::Trim(userId) == account;
}

} // namespace ManageRoles
