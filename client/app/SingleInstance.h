#pragma once

#include <QString>

namespace xumexam {

// One copy of the program per user and workstation: an exclusive lock on a file named after the
// program in the user's runtime folder. The system releases the lock when the process ends,
// so a copy that crashed never blocks the next start.
class SingleInstance
{
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another copy holds the lock or the lock file cannot be made.
    bool acquire(const QString &name);

private:
    int m_fd = -1;
};

} // namespace xumexam
