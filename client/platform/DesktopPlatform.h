#pragma once

#include "CurrentScope.h"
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

private:
    DesktopWorkstation m_workstation;
    QtDialogs m_dialogs;
    SmtpMailTransport m_mailTransport;
    CurrentScope<Workstation> m_currentWorkstation;
    CurrentScope<Dialogs> m_currentDialogs;
    CurrentScope<MailTransport> m_currentMailTransport;
};

} // namespace xumexam
