/*
 * Walks the numeric folders of /proc and sends SIGKILL to the processes of the effective user that
 * carry a given name. Two names are gathered for each process, the target of its exe link and the
 * first argument of its command line, and either may match as a whole or by its last path
 * component. Ownership is tested before those names are read.
 */
#include "workstation/TaskKiller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace xumexam {

namespace {

QString fileNamePart(const QString &path)
{
    // Without a separator both searches give -1 and mid(0) keeps the whole text; in
    // "C:\Office\WINWORD.EXE" the last one is at 9, which leaves "WINWORD.EXE".
    const int separator = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(separator + 1);
}

bool sameName(const QString &a, const QString &b)
{
    // A link or command line that could not be read arrives as an empty text and must not match an
    // empty name.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The executable's path; the kernel marks a replaced or removed one with " (deleted)".
QString executablePath(const QString &processFolder)
{
    QString path = QFileInfo(processFolder + QStringLiteral("/exe")).symLinkTarget();
    const QLatin1String deleted(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path;
}

QString startedAs(const QString &processFolder)
{
    QFile cmdline(processFolder + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return {};
    const QByteArray arguments = cmdline.readAll();
    // NUL bytes separate the arguments, so the cut at the first one leaves argv[0] whole, spaces
    // included.
    return QString::fromLocal8Bit(arguments.left(arguments.indexOf('\0')));
}

bool ownedByUs(const QString &processFolder)
{
    struct stat info;
    // A process that has ended by now makes stat() fail and counts as not ours.
    return ::stat(QFile::encodeName(processFolder).constData(), &info) == 0 && info.st_uid == ::geteuid();
}

// Either may be a path; a name as started may use either separator ("C:\Office\WINWORD.EXE").
bool matches(const QString &exePath, const QString &startedAs, const QString &exeFileName)
{
    for (const QString &name : {exePath, startedAs}) {
        if (sameName(name, exeFileName) || sameName(fileNamePart(name), exeFileName))
            return true;
    }
    return false;
}

} // namespace

int TaskKiller::killAll(const QString &exeFileName)
{
    const pid_t self = ::getpid();
    int result = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isProcess = false;
        // Entries such as "self" or "sys" are not numbers and drop out here.
        const pid_t pid = entry.toInt(&isProcess);
        if (!isProcess || pid == self)
            continue;
        const QString folder = QStringLiteral("/proc/") + entry;
        if (!ownedByUs(folder) || !matches(executablePath(folder), startedAs(folder), exeFileName))
            continue;
        result = ::kill(pid, SIGKILL) == 0 ? 1 : 0;
    }
    return result;
}

} // namespace xumexam
