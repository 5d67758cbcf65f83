#include "DesktopPlatform.h"

namespace xumexam {

DesktopPlatform::DesktopPlatform(const Settings &settings)
    : m_workstation(settings), m_previousWorkstation(Workstation::setCurrent(&m_workstation)),
      m_previousDialogs(Dialogs::setCurrent(&m_dialogs))
{}

DesktopPlatform::~DesktopPlatform()
{
    Dialogs::setCurrent(m_previousDialogs);
    Workstation::setCurrent(m_previousWorkstation);
}

} // namespace xumexam
