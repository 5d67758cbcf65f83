#pragma once

#include <functional>
#include <memory>
#include <QString>

class QLocalServer;

namespace xumexam {

// One copy of the program per user and workstation: an exclusive lock on a file named after the
// program in the user's runtime folder. The system releases the lock when the process ends,
// so a copy that crashed never blocks the next start. The copy that holds the lock listens on a
// local socket beside it, so that a second start can bring its window to the front.
class SingleInstance
{
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another copy holds the lock or the lock file cannot be made.
    bool acquire(const QString &name);
    // Once the application object exists: a later start of the program calls show.
    void answerLaterStarts(const std::function<void()> &show);
    // From a second start: asks the copy holding the lock to show itself; false when it did not
    // answer within a second.
    bool askRunningCopyToShow() const;

private:
    QString m_socketPath;
    int m_fd = -1;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace xumexam
