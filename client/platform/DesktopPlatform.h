#pragma once

#include "dialogs/QtDialogs.h"
#include "mail/SmtpMailTransport.h"
#include "workstation/DesktopWorkstation.h"

namespace xumexam {

class Settings;

// What the program installs at start-up: the desktop workstation, the Qt boxes and the SMTP mail
// transport, current while it lives.
class DesktopPlatform
{
public:
    explicit DesktopPlatform(const Settings &settings);
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform &) = delete;
    DesktopPlatform &operator=(const DesktopPlatform &) = delete;

private:
    DesktopWorkstation m_workstation;
    QtDialogs m_dialogs;
    SmtpMailTransport m_mailTransport;
    Workstation *m_previousWorkstation = nullptr;
    Dialogs *m_previousDialogs = nullptr;
    MailTransport *m_previousMailTransport = nullptr;
};

} // namespace xumexam
