#pragma once

#include "CurrentScope.h"
#include "dialogs/QtDialogs.h"
#include "workstation/DesktopWorkstation.h"

namespace xumexam {

class Settings;

// What the program installs at start-up: the desktop workstation and the Qt boxes, current while
// it lives.
class DesktopPlatform
{
public:
    explicit DesktopPlatform(const Settings &settings);

private:
    DesktopWorkstation m_workstation;
    QtDialogs m_dialogs;
    CurrentScope<Workstation> m_currentWorkstation;
    CurrentScope<Dialogs> m_currentDialogs;
};

} // namespace xumexam
