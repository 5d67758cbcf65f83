/*
 * Sends sd_notify messages with unset 0, which keeps NOTIFY_SOCKET set for the later stopping
 * message.
 */
#include "ServiceReadiness.h"

#include <systemd/sd-daemon.h>

namespace xumexam::ServiceReadiness {

void ready(const QString &status)
{
    sd_notify(0, QByteArray("READY=1\nSTATUS=" + status.toUtf8()).constData());
}

void stopping()
{
    sd_notify(0, "STOPPING=1");
}

} // namespace xumexam::ServiceReadiness
