#pragma once

#include "workstation/Workstation.h"

#include <QMap>

namespace xumexam {

class Settings;

// The workstation operations on Linux that need no display of their own: /proc for processes,
// the resolver for the address, mounted volumes for the drives, xrandr for display modes and
// xdg-open as the shell. The screen comes from the GUI (DesktopWorkstation).
class LinuxWorkstation : public Workstation
{
public:
    // Takes the drive folders and whether the display may be switched from the settings.
    explicit LinuxWorkstation(const Settings &settings);

    quint32 tickCount() const override;
    QDateTime currentDateTime() const override;
    QString hostName() const override;
    QString firstIPv4Address() const override;
    qint64 freeSpace(const QString &folder) const override;
    // The configured folder when it exists; without any configured, the removable volumes in
    // order of their mount points.
    QString driveFolder(const QString &root) const override;
    int killTask(const QString &exeFileName) override;
    // Through xrandr on the X display; fails at once without one or when switching is off.
    int setDisplayMode(quint32 width, quint32 height) override;

protected:
    bool openUrl(const QUrl &url) override;

private:
    QMap<QString, QString> m_driveFolders;
    bool m_displaySwitching = true;
};

} // namespace xumexam
