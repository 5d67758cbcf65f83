#pragma once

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
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform &) = delete;
    DesktopPlatform &operator=(const DesktopPlatform &) = delete;

private:
    DesktopWorkstation m_workstation;
    QtDialogs m_dialogs;
    Workstation *m_previousWorkstation = nullptr;
    Dialogs *m_previousDialogs = nullptr;
};

} // namespace xumexam
