#pragma once

#include "UseCaseContext.h"

#include <QString>

// The paper version an attempt has shown: the latest ExamOrderSequence row of the exam and
// candidate (ties: the one stored last). The first entry draws and records one; every later entry
// (a proctor's restart, an entry after the login record was deleted, after a crash) shows it again,
// since the backups and the candidate's memory of the paper follow that order.
namespace AttemptVersion {

// The version, or 0 when the attempt has none yet. False with failure when the server could not be asked.
bool latest(const UseCaseContext &context, int *version, QString *failure);

} // namespace AttemptVersion
