#pragma once

#include <QString>

class TCM1;

// The proctor password and the exam-office staff codes, compared by the server, which keeps
// their hashes. A right proctor password gives the module's session the exam office's rights:
// for the candidate logged in, or before any login for the login form's panels.
namespace ProctorCheck {

bool isProctorPassword(TCM1 &module, const QString &answer);
bool isStaffCode(TCM1 &module, const QString &answer);

} // namespace ProctorCheck
