/*
 * Takes a non-blocking flock on a lock file and keeps its descriptor open for the life of the
 * object, since closing it gives up the lock.
 */
#include "SingleInstance.h"

#include <fcntl.h>
#include <QDir>
#include <QStandardPaths>
#include <sys/file.h>
#include <unistd.h>

namespace xumexam {

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SingleInstance::acquire(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::tempPath();
    const QByteArray path = QDir(folder).filePath(name + QStringLiteral(".lock")).toLocal8Bit();
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which could hold
    // the lock after this process ends.
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return false;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

} // namespace xumexam
