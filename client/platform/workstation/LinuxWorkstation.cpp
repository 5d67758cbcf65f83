/*
 * Answers questions about the machine through system calls, Qt and helper programs. The drive
 * folders and the display switch are copied from the settings at construction, so later changes to
 * the settings do not reach an existing object. Host name, address, free space and volumes are
 * looked up anew on each call.
 */
#include "workstation/LinuxWorkstation.h"

#include "settings/Settings.h"
#include "workstation/RemovableVolumes.h"
#include "workstation/TaskKiller.h"

#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QSysInfo>

#include <arpa/inet.h>
#include <ctime>
#include <netdb.h>

namespace xumexam {

namespace {

// A display server that does not answer must not hang the form that switches.
constexpr int XrandrTimeoutMs = 5000;

} // namespace

LinuxWorkstation::LinuxWorkstation(const Settings &settings)
    : m_driveFolders(settings.driveFolders()), m_displaySwitching(settings.displaySwitching())
{}

quint32 LinuxWorkstation::tickCount() const
{
    // Boot time, suspended time included, like the system's tick count.
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    // The cast wraps to 0 after 2^32 ms, about 49.7 days; a difference taken in quint32 stays
    // right across one wrap.
    return quint32(quint64(now.tv_sec) * 1000u + quint64(now.tv_nsec) / 1000000u);
}

QDateTime LinuxWorkstation::currentDateTime() const
{
    return QDateTime::currentDateTime();
}

QString LinuxWorkstation::hostName() const
{
    return QSysInfo::machineHostName();
}

QString LinuxWorkstation::firstIPv4Address() const
{
    const QByteArray name = hostName().toUtf8();
    if (name.isEmpty())
        return {};
    addrinfo hints{};
    // Restricts the answer to IPv4, which the cast to sockaddr_in below relies on.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || !found)
        return {};
    char dotted[INET_ADDRSTRLEN] = {};
    const auto *address = reinterpret_cast<const sockaddr_in *>(found->ai_addr);
    // Copies the address out as text while the list still exists; address points into it and is
    // invalid after freeaddrinfo.
    const bool converted = ::inet_ntop(AF_INET, &address->sin_addr, dotted, sizeof dotted) != nullptr;
    ::freeaddrinfo(found);
    return converted ? QString::fromLatin1(dotted) : QString();
}

// -1 means that the folder or its volume cannot be used, as opposed to 0 for a full one.
qint64 LinuxWorkstation::freeSpace(const QString &folder) const
{
    if (!QFileInfo(folder).isDir())
        return -1;
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

QString LinuxWorkstation::driveFolder(const QString &root) const
{
    const QString drive = root.toUpper();
    // One configured folder is enough to turn the removable volumes off for all roots; a root
    // without a folder then gives an empty string.
    if (!m_driveFolders.isEmpty()) {
        const QString folder = m_driveFolders.value(drive);
        return QFileInfo(folder).isDir() ? folder : QString();
    }
    // Looked up each time: a stick plugged in during an exam is a drive from then on.
    const qsizetype index = driveRoots().indexOf(drive);
    // Roots and volumes are paired by position: the second root gets the second mount point, and a
    // root beyond the last volume gets none.
    const QStringList volumes = RemovableVolumes::mountPoints();
    return index >= 0 && index < volumes.size() ? volumes.at(index) : QString();
}

int LinuxWorkstation::killTask(const QString &exeFileName)
{
    return TaskKiller::killAll(exeFileName);
}

int LinuxWorkstation::setDisplayMode(quint32 width, quint32 height)
{
    if (!m_displaySwitching || qEnvironmentVariableIsEmpty("DISPLAY"))
        return DisplayModeFailed;
    QProcess xrandr;
    xrandr.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xrandr.start(QStringLiteral("xrandr"),
                 {QStringLiteral("-s"), QStringLiteral("%1x%2").arg(width).arg(height)});
    // Also false when xrandr could not be started, so a missing program is reported as a failed
    // switch.
    if (!xrandr.waitForFinished(XrandrTimeoutMs)) {
        xrandr.kill();
        // Waits for the killed process to end before xrandr goes out of scope.
        xrandr.waitForFinished();
        return DisplayModeFailed;
    }
    return xrandr.exitStatus() == QProcess::NormalExit && xrandr.exitCode() == 0 ? 0 : DisplayModeFailed;
}

bool LinuxWorkstation::openUrl(const QUrl &url)
{
    // True means only that xdg-open was started, not that the link opened. The URL is passed as
    // one argument without a shell, so its characters are not interpreted.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

} // namespace xumexam
