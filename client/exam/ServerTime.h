#pragma once

#include "UseCaseContext.h"

#include <QDateTime>
#include <QString>

// The server's clock, which decides everything about exam times; the workstation's may be wrong.
namespace ServerTime {

// Connects first. False, with why in failure, when the server could not be asked.
bool read(const UseCaseContext &context, QDateTime *now, QString *failure);

} // namespace ServerTime
