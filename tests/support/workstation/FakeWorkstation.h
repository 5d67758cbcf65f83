#pragma once

#include "CurrentScope.h"
#include "workstation/Workstation.h"

#include <QMap>
#include <QVector>

namespace xumexam {

// The workstation of a test: every answer is set by the test, every request is recorded, and
// nothing on the machine changes. Current while it lives; the workstation current before comes
// back afterwards.
class FakeWorkstation : public Workstation
{
public:
    FakeWorkstation();

    quint32 tickCount() const override { return m_tickCount; }
    QDateTime currentDateTime() const override { return m_dateTime; }
    QString hostName() const override { return m_hostName; }
    QString firstIPv4Address() const override { return m_ipv4Address; }
    qint64 freeSpace(const QString &folder) const override;
    QString driveFolder(const QString &root) const override { return m_driveFolders.value(root.toUpper()); }
    int killTask(const QString &exeFileName) override;
    int setDisplayMode(quint32 width, quint32 height) override;
    QSize screenSize() const override { return m_screenSize; }

    void setTickCount(quint32 ticks) { m_tickCount = ticks; }
    // Wraps at 2^32 as the real count does.
    void advanceTicks(quint32 milliseconds) { m_tickCount += milliseconds; }
    void setCurrentDateTime(const QDateTime &dateTime) { m_dateTime = dateTime; }
    void setHostName(const QString &name) { m_hostName = name; }
    // Empty: the host name does not resolve.
    void setIPv4Address(const QString &address) { m_ipv4Address = address; }
    // Folders without a figure of their own have 1 GiB free.
    void setFreeSpace(const QString &folder, qint64 bytes) { m_freeSpace.insert(folder, bytes); }
    void setDriveFolder(const QString &root, const QString &folder)
    {
        m_driveFolders.insert(root.toUpper(), folder);
    }
    void setKillTaskResult(int result) { m_killTaskResult = result; }
    void setDisplayModeResult(int result) { m_displayModeResult = result; }
    void setScreenSize(const QSize &size) { m_screenSize = size; }
    void setShellOpenSucceeds(bool succeeds) { m_shellOpenSucceeds = succeeds; }

    const QStringList &killedTasks() const { return m_killedTasks; }
    const QVector<QSize> &displayModes() const { return m_displayModes; }
    // Only what passed the shell's checks.
    const QVector<QUrl> &openedUrls() const { return m_openedUrls; }

protected:
    bool openUrl(const QUrl &url) override;

private:
    quint32 m_tickCount = 1000;
    QDateTime m_dateTime;
    QString m_hostName = QStringLiteral("exam-pc");
    QString m_ipv4Address = QStringLiteral("127.0.0.1");
    QMap<QString, qint64> m_freeSpace;
    QMap<QString, QString> m_driveFolders;
    int m_killTaskResult = 0;
    int m_displayModeResult = 0;
    QSize m_screenSize = QSize(1280, 1024);
    bool m_shellOpenSucceeds = true;
    QStringList m_killedTasks;
    QVector<QSize> m_displayModes;
    QVector<QUrl> m_openedUrls;
    CurrentScope<Workstation> m_current;
};

} // namespace xumexam
