#pragma once

#include "workstation/LinuxWorkstation.h"

namespace xumexam {

// The workstation of the running program: the Linux operations with the screen of the GUI.
class DesktopWorkstation : public LinuxWorkstation
{
public:
    using LinuxWorkstation::LinuxWorkstation;

    // In device pixels, as the display mode counts them; empty without a screen.
    QSize screenSize() const override;
};

} // namespace xumexam
