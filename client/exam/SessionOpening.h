#pragma once

#include "UseCaseContext.h"

// The reads the session form makes as it opens (the click log, the backups of each part and
// their restore, the passage, blanks and essay questions), asked of the server in one call. When
// a countdown ends every candidate of a campus opens the paper within the same second; a dozen
// round trips each, one after another, would queue behind each other. The form's own opens then
// find their replies waiting (RemoteConnection::prefetch); one that does not asks as before.
namespace SessionOpening {

// For a candidate of the current exam; nothing for staff.
void prefetch(const UseCaseContext &context);

} // namespace SessionOpening
