/*
 * Opens the module's connection if need be and asks the server for its time, passing the
 * workstation's own time along. On success *now alone is written, on failure *failure alone, so
 * look at the return value before reading either.
 */
#include "ServerTime.h"

#include "ClientModuleUnit1.h"
#include "TServerMethods1Client.h"
#include "workstation/Workstation.h"

using namespace xumexam;

namespace ServerTime {

bool read(const UseCaseContext &context, QDateTime *now, QString *failure)
{
    RemoteConnection *connection = context.module.SQLConnection1;
    if (!connection->setConnected(true)) {
        *failure = connection->lastError();
        return false;
    }
    TServerMethods1Client methods(connection);
    bool ok = false;
    const QDateTime serverTime = methods.GetServerTime(context.workstation.currentDateTime(), &ok);
    if (!ok) {
        *failure = methods.lastError();
        return false;
    }
    *now = serverTime;
    return true;
}

} // namespace ServerTime
