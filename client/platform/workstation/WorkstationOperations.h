#pragma once

#include <QString>

namespace xumexam {

// The system's names for the workstation operations, on the current workstation.

// Ends every process started as ExeFileName, case ignored; 1 when the last one ended, else 0.
int KillTask(const QString &ExeFileName);
// Switches the display to XRes x YRes; 0 when it did, non-zero otherwise.
int NewRes(quint32 XRes, quint32 YRes);
// "IP: " and the first IPv4 address of the host name, or "No. IP Address".
QString GetIPAddress();

} // namespace xumexam
