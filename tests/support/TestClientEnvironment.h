#pragma once

#include "CurrentScope.h"
#include "settings/Settings.h"
#include "workstation/FakeWorkstation.h"

#include <QSettings>
#include <QTemporaryDir>

namespace xumexam::test {

// What the client finds around it in a test: a fresh settings file whose servers are the test
// server on loopback (port 0: none) and a fake workstation, both current for the life of the object.
class TestClientEnvironment
{
public:
    explicit TestClientEnvironment(int port = 0, const QVariantMap &moreSettings = {})
        : m_settings(writeSettingsFile(m_dir, port, moreSettings)), m_current(&m_settings)
    {}

    Settings &settings() { return m_settings; }
    FakeWorkstation &workstation() { return m_workstation; }
    QString folder() const { return m_dir.path(); }
    QString filePath() const { return m_settings.filePath(); }

private:
    static QString writeSettingsFile(const QTemporaryDir &dir, int port, const QVariantMap &moreSettings)
    {
        const QString path = dir.filePath(QStringLiteral("xumexam.ini"));
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("server/primaryHost"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("server/secondaryHost"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("server/port"), port);
        ini.setValue(QStringLiteral("workstation/workingFolder"), dir.path());
        for (auto it = moreSettings.cbegin(); it != moreSettings.cend(); ++it)
            ini.setValue(it.key(), it.value());
        return path;
    }

    QTemporaryDir m_dir;
    FakeWorkstation m_workstation;
    Settings m_settings;
    CurrentScope<Settings> m_current;
};

} // namespace xumexam::test
