/*
 * Combines a session's role and grants into one caller mask.
 */
#include "Session.h"

#include "StatementRegistry.h"

namespace xumexam {

unsigned Session::callers() const
{
    return StatementRegistry::Anyone | StatementRegistry::roleCaller(role) | grants;
}

} // namespace xumexam
