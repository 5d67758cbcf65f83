/*
 * Keeps files private to their owner, through the process umask for new files and a mode check for
 * existing ones.
 */
#include "PrivateFiles.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace xumexam::PrivateFiles {

void restrictNewFiles()
{
    ::umask(S_IRWXG | S_IRWXO);
}

void restrictExisting(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::stat(name.constData(), &status) != 0 || status.st_uid != ::geteuid())
        return;
    // Mode 0644 becomes 0600; 0600 is left alone.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        ::chmod(name.constData(), status.st_mode & S_IRWXU);
}

} // namespace xumexam::PrivateFiles
