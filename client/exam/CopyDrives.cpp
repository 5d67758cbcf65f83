/*
 * Writes a file to the working folder and then to each marked drive. A failed copy changes the
 * marks in the session module, while the return value reports the working folder alone.
 */
#include "CopyDrives.h"

#include "ClientModuleUnit1.h"
#include "DriveProbe.h"
#include "settings/Settings.h"
#include "text/TextFile.h"
#include "workstation/Workstation.h"

#include <QDir>

using namespace xumexam;

bool CopyDrives::write(const QString &name, const QByteArray &bytes)
{
    TCM1 &module = m_context.module;
    const QString path = m_context.settings.workingFolder().filePath(name);
    const bool written = !path.isEmpty() && TextFile::writeBytes(path, bytes);
    for (int drive = 1; drive < int(module.SaveArray.size()); ++drive) {
        if (module.SaveArray[drive] == 0 || copyTo(drive, name, bytes))
            continue;
        // Cleared before probing, because reprobe starts from the marks it is given and keeps
        // those already set; the failed drive would otherwise stay marked even if it is gone.
        module.SaveArray[drive] = 0;
        // The loop goes on with the new marks: a later drive marked here still gets this file, an
        // earlier one only at the next write.
        module.SaveArray =
            DriveProbe::reprobe(m_context.workstation, module.HardDiskArray, module.SaveArray).marks;
    }
    return written;
}

QString CopyDrives::copyFolder(const QString &root) const
{
    const TCM1 &module = m_context.module;
    const QString folder = m_context.workstation.localDrivePath(root + QStringLiteral("xumexamfile\\") +
                                                                QString::number(module.Examid) +
                                                                QLatin1Char('\\') + module.UserID);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    return folder;
}

bool CopyDrives::copyTo(int drive, const QString &name, const QByteArray &bytes)
{
    const QString folder = copyFolder(m_context.module.HardDiskArray[drive]);
    return !folder.isEmpty() && TextFile::writeBytes(QDir(folder).filePath(name), bytes);
}
