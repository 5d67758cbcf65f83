/*
 * Passes each call to the workstation installed at that moment, so a test's fake is reached too;
 * only GetIPAddress() reshapes the reply.
 */
#include "workstation/WorkstationOperations.h"

#include "workstation/Workstation.h"

namespace xumexam {

int KillTask(const QString &ExeFileName)
{
    return Workstation::current().killTask(ExeFileName);
}

int NewRes(quint32 XRes, quint32 YRes)
{
    return Workstation::current().setDisplayMode(XRes, YRes);
}

QString GetIPAddress()
{
    const QString address = Workstation::current().firstIPv4Address();
    return address.isEmpty() ? QStringLiteral("No. IP Address") : QStringLiteral("IP: ") + address;
}

} // namespace xumexam
