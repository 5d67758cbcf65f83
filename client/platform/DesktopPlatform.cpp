#include "DesktopPlatform.h"

namespace xumexam {

DesktopPlatform::DesktopPlatform(const Settings &settings)
    : m_workstation(settings), m_mailTransport(settings),
      m_previousWorkstation(Workstation::setCurrent(&m_workstation)),
      m_previousDialogs(Dialogs::setCurrent(&m_dialogs)),
      m_previousMailTransport(MailTransport::setCurrent(&m_mailTransport))
{}

DesktopPlatform::~DesktopPlatform()
{
    MailTransport::setCurrent(m_previousMailTransport);
    Dialogs::setCurrent(m_previousDialogs);
    Workstation::setCurrent(m_previousWorkstation);
}

} // namespace xumexam
