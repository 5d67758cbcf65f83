/*
 * Builds both instances before the scopes that install them; destruction runs in reverse.
 */
#include "DesktopPlatform.h"

namespace xumexam {

DesktopPlatform::DesktopPlatform(const Settings &settings)
    : m_workstation(settings), m_currentWorkstation(&m_workstation), m_currentDialogs(&m_dialogs)
{}

} // namespace xumexam
