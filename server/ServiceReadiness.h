#pragma once

#include <QString>

namespace xumexam {

// Tells systemd (Type=notify) when the server is ready and when it stops; outside systemd, or
// without NOTIFY_SOCKET, nothing happens.
namespace ServiceReadiness {

void ready(const QString &status);
void stopping();

} // namespace ServiceReadiness

} // namespace xumexam
