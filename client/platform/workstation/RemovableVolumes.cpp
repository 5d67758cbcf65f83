#include "workstation/RemovableVolumes.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace xumexam {

namespace {

// The device's folder in sysfs; a partition's folder sits inside its disk's.
QString sysfsFolder(const QByteArray &device)
{
    if (!device.startsWith("/dev/"))
        return {};
    return QFileInfo(QStringLiteral("/sys/class/block/") + QString::fromLocal8Bit(device.mid(5)))
        .canonicalFilePath();
}

bool flaggedRemovable(const QString &folder)
{
    QFile flag(folder + QStringLiteral("/removable"));
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

// Many USB disks do not set the removable flag, so sitting on the USB bus counts as well.
bool isRemovable(const QStorageInfo &volume)
{
    const QString folder = sysfsFolder(volume.device());
    if (folder.isEmpty())
        return false;
    return folder.contains(QLatin1String("/usb")) || flaggedRemovable(folder) ||
           flaggedRemovable(QFileInfo(folder).path());
}

} // namespace

QStringList RemovableVolumes::mountPoints()
{
    QStringList mountPoints;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && isRemovable(volume))
            mountPoints << volume.rootPath();
    }
    mountPoints.sort();
    return mountPoints;
}

} // namespace xumexam
