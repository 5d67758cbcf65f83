#pragma once

class TCM1;

namespace xumexam {
class Settings;
class Workstation;
} // namespace xumexam

// What a form's use case works on, handed in explicitly so that a test builds one without any
// widget: the data module with the session, the installation's settings and the workstation
// (its clock, display and drives). The server's clock is asked through the module.
struct UseCaseContext
{
    TCM1 &module;
    const xumexam::Settings &settings;
    xumexam::Workstation &workstation;

    // The program's own: CM1, the installed settings and workstation.
    static UseCaseContext current();
};
