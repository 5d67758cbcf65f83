#include "Session.h"

#include "StatementRegistry.h"

namespace xumexam {

unsigned Session::callers() const
{
    const unsigned role = StatementRegistry::roleCaller(this->role);
    // A user whose type is no role still logs in, and the menu records what they do.
    const bool member = role == 0 && !userId.isEmpty() && !(grants & StatementRegistry::Reset);
    return StatementRegistry::Anyone | role | (member ? StatementRegistry::Member : 0u) | grants;
}

} // namespace xumexam
