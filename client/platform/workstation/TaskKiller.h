#pragma once

#include <QString>

namespace xumexam {

// Ends running programs by name, as a forced termination does: every process of the calling user
// (never the caller itself) whose executable's file name, or whose name as started (argv[0] and its
// file name), equals the name without regard to case gets SIGKILL.
class TaskKiller
{
public:
    // 1 when the last kill succeeded, 0 when it failed or nothing matched.
    static int killAll(const QString &exeFileName);
};

} // namespace xumexam
