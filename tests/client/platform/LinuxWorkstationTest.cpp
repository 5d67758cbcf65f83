/*
 * Exercises the desktop workstation on a real Linux system: host name lookup, display switching,
 * drive letters mapped to folders, free space and the tick count. Each test has its own temporary
 * folder with an ini file. Values are written with configure first and a Settings object is built
 * afterwards, so that it finds them. Where a free function is tested, the workstation is made
 * current for the length of a scope.
 */
#include "CurrentScope.h"
#include "settings/Settings.h"
#include "workstation/DesktopWorkstation.h"
#include "workstation/WorkstationOperations.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace xumexam;

namespace {

// The real workstation under a host name of the test's choosing.
class NamedWorkstation : public DesktopWorkstation
{
public:
    NamedWorkstation(const Settings &settings, const QString &hostName)
        : DesktopWorkstation(settings), m_hostName(hostName)
    {}
    // Replaces only the name, so the lookup itself is still the real one.
    QString hostName() const override { return m_hostName; }

private:
    QString m_hostName;
};

class LinuxWorkstationTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    QString iniPath() const { return m_folder.filePath(QStringLiteral("xumexam.ini")); }
    void configure(const QString &key, const QString &value)
    {
        // The QSettings object is local on purpose: its destructor writes the file, so a Settings
        // built after this call can read the value.
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.setValue(key, value);
    }

    QTemporaryDir m_folder;
};

TEST_F(LinuxWorkstationTest, GetIPAddressResolvesTheWorkstationsHostName)
{
    const Settings settings(iniPath());
    // "localhost" resolves through the loopback address. Names under .invalid are reserved and
    // never resolve, and an empty name has to give the same text as a failed lookup.
    const struct
    {
        QString hostName;
        QString expected;
    } cases[] = {
        {QStringLiteral("localhost"), QStringLiteral("IP: 127.0.0.1")},
        {QStringLiteral("xumexam-no-such-host.invalid"), QStringLiteral("No. IP Address")},
        {QString(), QStringLiteral("No. IP Address")},
    };
    for (const auto &c : cases) {
        NamedWorkstation workstation(settings, c.hostName);
        const CurrentScope<Workstation> current(&workstation);
        EXPECT_EQ(GetIPAddress().toStdString(), c.expected.toStdString()) << c.hostName.toStdString();
    }
}

TEST_F(LinuxWorkstationTest, DisplayModeFailsWhenSwitchingIsOffOrThereIsNoDisplay)
{
    const QByteArray display = qgetenv("DISPLAY");
    // Setting the variable makes sure that its absence is not the reason for the failure; the
    // switched-off setting is. The second half turns this round.
    qputenv("DISPLAY", ":0");
    configure(QStringLiteral("workstation/displaySwitching"), QStringLiteral("false"));
    EXPECT_NE(DesktopWorkstation(Settings(iniPath())).setDisplayMode(1024, 768), 0);

    qunsetenv("DISPLAY");
    configure(QStringLiteral("workstation/displaySwitching"), QStringLiteral("true"));
    EXPECT_NE(DesktopWorkstation(Settings(iniPath())).setDisplayMode(1024, 768), 0);

    // A null value means the variable was not set before, and then it stays unset for the tests
    // that follow.
    if (!display.isNull())
        qputenv("DISPLAY", display);
}

TEST_F(LinuxWorkstationTest, ConfiguredDrivesMapToTheirFoldersWhileTheFoldersExist)
{
    const QString stick = m_folder.filePath(QStringLiteral("stick"));
    ASSERT_TRUE(QDir().mkpath(stick));
    configure(QStringLiteral("drives/E"), stick);
    // This folder is never created, like a stick that is configured but not plugged in.
    configure(QStringLiteral("drives/F"), m_folder.filePath(QStringLiteral("unplugged")));
    const DesktopWorkstation workstation{Settings(iniPath())};

    // The letter matches in either case. F is configured but its folder does not exist, and D is
    // not configured at all; both give an empty string.
    const struct
    {
        QString asked;
        QString expected;
    } drives[] = {
        {QStringLiteral("E:\\"), stick},
        {QStringLiteral("e:\\"), stick},
        {QStringLiteral("F:\\"), QString()},
        {QStringLiteral("D:\\"), QString()},
    };
    for (const auto &d : drives)
        EXPECT_EQ(workstation.driveFolder(d.asked).toStdString(), d.expected.toStdString())
            << d.asked.toStdString();
    // The doubled backslash after the drive counts as one separator. The second path goes down one
    // folder and up two, which would leave the stick, so it is refused. A path without a drive
    // letter gives nothing either.
    const struct
    {
        QString drivePath;
        QString expected;
    } paths[] = {
        {QStringLiteral("E:\\\\xumexamfile\\7\\s1001"), stick + QStringLiteral("/xumexamfile/7/s1001")},
        {QStringLiteral("E:\\xumexamfile\\..\\..\\etc"), QString()},
        {QStringLiteral("F:\\1.txt"), QString()},
        {QStringLiteral("xumexamfile\\1.txt"), QString()},
    };
    for (const auto &p : paths) {
        EXPECT_EQ(workstation.localDrivePath(p.drivePath).toStdString(), p.expected.toStdString())
            << p.drivePath.toStdString();
    }

    // A folder that does not exist gives -1, which keeps it apart from a full disk with 0 bytes
    // free.
    EXPECT_GT(workstation.freeSpace(stick), 0);
    EXPECT_EQ(workstation.freeSpace(m_folder.filePath(QStringLiteral("unplugged"))), -1);
}

TEST_F(LinuxWorkstationTest, TickCountIsMillisecondsSinceBoot)
{
    // The first number in this file is the time since boot in seconds, with a fraction.
    QFile uptime(QStringLiteral("/proc/uptime"));
    ASSERT_TRUE(uptime.open(QIODevice::ReadOnly));
    const double secondsSinceBoot = uptime.readAll().split(' ').first().toDouble();
    const DesktopWorkstation workstation{Settings(iniPath())};

    // Both sides are widened to signed 64 bits before subtracting. The file is read first, so the
    // values differ a little: 5200 against 5000 gives 200, within the one second allowed.
    const qint64 difference = qint64(workstation.tickCount()) - qint64(quint32(secondsSinceBoot * 1000));
    EXPECT_LT(std::abs(difference), 1000);
}

} // namespace
