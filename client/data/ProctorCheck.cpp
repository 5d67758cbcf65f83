/*
 * Both checks connect first and, through &&, send the answer only if that succeeded; the method
 * client is a temporary that lives for the one call.
 */
#include "ProctorCheck.h"

#include "ClientModuleUnit1.h"
#include "TServerMethods1Client.h"

using namespace xumexam;

namespace ProctorCheck {

bool isProctorPassword(TCM1 &module, const QString &answer)
{
    // A server that cannot be asked lets nobody in.
    return module.SQLConnection1->setConnected(true) &&
           TServerMethods1Client(module.SQLConnection1).CheckProctorPassword(answer);
}

bool isStaffCode(TCM1 &module, const QString &answer)
{
    return module.SQLConnection1->setConnected(true) &&
           TServerMethods1Client(module.SQLConnection1).CheckStaffCode(answer);
}

} // namespace ProctorCheck
