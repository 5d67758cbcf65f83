/*
 * Resets the module's picture arrays, works out what the user's role may do, and lists the exams
 * of that role. Permissions are filled in before the query runs, so they are valid in a Failed
 * result too.
 */
#include "ManageActivation.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "workstation/Workstation.h"

ManageActivation::Result ManageActivation::activate()
{
    TCM1 &module = m_context.module;
    module.FillPicArray.fill(0);
    module.AnsPicArray.fill(0);
    Result result;
    result.permissions = ManageRoles::permissionsFor(module.UserRole);
    result.bankCodes = ManageRoles::issuesBankCodes(module.UserRole, module.UserID, m_context.settings);
    const ManageRoles::Query query =
        ManageRoles::queryFor(module.UserRole, module.UserID, m_context.workstation.currentDateTime().date());
    // A role without a query counts as Listed; closing the data set removes rows left from an
    // earlier listing.
    if (query.commandText.isEmpty()) {
        module.CDSXumexamid->close();
        result.step = Listed;
        return result;
    }
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (DataSetSteps::openWith(*module.CDSXumexamid, query.commandText, query.params, &result.message)) {
            result.step = Listed;
            // An earlier failed attempt may have left its text here.
            result.message.clear();
            return result;
        }
    }
    result.step = Failed;
    return result;
}
