#include "ProctorCheck.h"

#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "TServerMethods1Client.h"

using namespace xumexam;

namespace ProctorCheck {

namespace {

// A server that cannot be asked lets nobody in; one that holds back guesses after repeated
// misses says how long to wait, and the question is asked again as after a wrong answer.
bool answered(TCM1 &module, bool matches)
{
    const QString wait = module.SQLConnection1->retryLaterMessage();
    if (!wait.isEmpty())
        ShowMessage(wait);
    return matches;
}

} // namespace

bool isProctorPassword(TCM1 &module, const QString &answer)
{
    return module.SQLConnection1->setConnected(true) &&
           answered(module, TServerMethods1Client(module.SQLConnection1).CheckProctorPassword(answer));
}

bool isStaffCode(TCM1 &module, const QString &answer)
{
    return module.SQLConnection1->setConnected(true) &&
           answered(module, TServerMethods1Client(module.SQLConnection1).CheckStaffCode(answer));
}

} // namespace ProctorCheck
