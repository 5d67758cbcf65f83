/*
 * Checks how settings are read from an ini file, and which file and which Settings object are the
 * current ones. A test writes values with configure into its own temporary folder and then builds
 * a new Settings on that file. Covered are defaults for a missing file, trimming, relative
 * folders, and the fallback for values that cannot be used.
 */
#include "settings/Settings.h"
#include "CurrentScope.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

using namespace xumexam;

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    QString iniPath() const { return m_folder.filePath(QStringLiteral("xumexam.ini")); }
    // As the administrator writes them.
    void configure(const QMap<QString, QString> &values)
    {
        // The values reach the file at the latest when this object is destroyed on return, so
        // build the Settings after the call. Keys from an earlier call that are not named again
        // stay in the file.
        QSettings ini(iniPath(), QSettings::IniFormat);
        for (auto it = values.begin(); it != values.end(); ++it)
            ini.setValue(it.key(), it.value());
    }

    QTemporaryDir m_folder;
};

struct TextSetting
{
    const char *name;
    // A pointer to the getter lets one loop read all the settings of the table.
    QString (Settings::*read)() const;
    QString defaultValue;
    const char *key;
    QString configured;
};

const TextSetting textSettings[] = {
    {"primary host", &Settings::primaryServerHost, "localhost", "server/primaryHost", "exam.example.edu"},
    {"secondary host", &Settings::secondaryServerHost, "localhost", "server/secondaryHost",
     "exam2.example.edu"},
    {"help desk", &Settings::helpDeskExtension, "", "office/helpDeskExtension", "2285"},
    {"bank-code staff", &Settings::bankCodeStaffAccount, "", "office/bankCodeStaffAccount", "100234"},
    {"media server", &Settings::mediaServerBase, "http://localhost:81/", "media/baseAddress",
     "http://media.example.edu:81/"},
    {"symbol page", &Settings::symbolPage, "", "authoring/symbolPage", "https://symbols.example.edu/"},
    {"title", &Settings::institutionTitle, "澄嵐大學", "admin/institutionTitle", "澄嵐科技大學"},
    {"code page", &Settings::ansiCodePage, "CP950", "workstation/ansiCodePage", "BIG5-HKSCS"},
    {"word version", &Settings::wordVersion, "16.0", "workstation/wordVersion", "11.0"},
};

TEST_F(SettingsTest, EveryTextSettingHasItsDefaultAndReadsWhatIsConfigured)
{
    // Nothing has been written yet, so the file does not exist and the defaults must come back.
    const Settings missing(iniPath());
    for (const TextSetting &s : textSettings)
        EXPECT_EQ((missing.*s.read)().toStdString(), s.defaultValue.toStdString()) << s.name;

    QMap<QString, QString> values;
    // Blanks are put around each value, and the getters must return it without them.
    for (const TextSetting &s : textSettings)
        values.insert(QString::fromLatin1(s.key), QStringLiteral("  ") + s.configured + QStringLiteral(" "));
    configure(values);
    const Settings configured(iniPath());
    for (const TextSetting &s : textSettings)
        EXPECT_EQ((configured.*s.read)().toStdString(), s.configured.toStdString()) << s.name;
}

TEST_F(SettingsTest, NumbersAndSwitchesHaveDefaultsAndFallBackOnUnusableValues)
{
    const Settings missing(iniPath());
    EXPECT_EQ(missing.serverPort(), 211);
    EXPECT_EQ(missing.campusPrefix(), (std::array<int, 2>{10, 0}));
    EXPECT_EQ(missing.examRoomSubnets(), (std::array<int, 2>{1, 2}));
    EXPECT_TRUE(missing.displaySwitching());
    EXPECT_TRUE(missing.driveFolders().isEmpty());
    EXPECT_EQ(missing.workingFolder().path(), QDir::currentPath());

    configure({{"server/port", "2110"},
               {"network/campusPrefix", "140.117"},
               {"network/examRoomSubnet1", "33"},
               {"network/examRoomSubnet2", "34"},
               {"workstation/displaySwitching", "no"},
               {"workstation/workingFolder", "files"},
               {"drives/E", "/media/exam/USB"},
               {"drives/G", "sticks/g"}});
    const Settings configured(iniPath());
    EXPECT_EQ(configured.serverPort(), 2110);
    EXPECT_EQ(configured.campusPrefix(), (std::array<int, 2>{140, 117}));
    EXPECT_EQ(configured.examRoomSubnets(), (std::array<int, 2>{33, 34}));
    EXPECT_FALSE(configured.displaySwitching());
    // A relative folder is taken from where the ini file lies, not from the current directory.
    EXPECT_EQ(configured.workingFolder().path(), m_folder.filePath(QStringLiteral("files")));
    // The key holds just the letter and the map has it as a drive root, "E" becoming "E:\". The
    // absolute path stays as it is, the relative one is resolved beside the ini file.
    const QMap<QString, QString> drives{
        {QStringLiteral("E:\\"), QStringLiteral("/media/exam/USB")},
        {QStringLiteral("G:\\"), m_folder.filePath(QStringLiteral("sticks/g"))}};
    EXPECT_EQ(configured.driveFolders(), drives);

    // Each value is unusable in its own way: a port above 65535, a prefix with one number where
    // two are needed, a subnet above 255, and a word that is neither yes nor no.
    configure({{"server/port", "70000"},
               {"network/campusPrefix", "140"},
               {"network/examRoomSubnet1", "300"},
               {"workstation/displaySwitching", "maybe"}});
    const Settings unusable(iniPath());
    EXPECT_EQ(unusable.serverPort(), 211);
    EXPECT_EQ(unusable.campusPrefix(), (std::array<int, 2>{10, 0}));
    // The two subnets fall back separately. The first returns to its default of 1, while the
    // second is still 34 from the earlier configure, which this one did not overwrite.
    EXPECT_EQ(unusable.examRoomSubnets(), (std::array<int, 2>{1, 34}));
    EXPECT_TRUE(unusable.displaySwitching());
}

TEST_F(SettingsTest, TheFileComesFromTheEnvironmentOrTheCurrentDirectory)
{
    // The variable belongs to the whole process, so its value is put back at the end. A null array
    // means it was not set, and then it stays unset.
    const QByteArray configured = qgetenv("XUMEXAM_CONFIG");
    qputenv("XUMEXAM_CONFIG", iniPath().toLocal8Bit());
    EXPECT_EQ(Settings::defaultFilePath(), iniPath());
    qunsetenv("XUMEXAM_CONFIG");
    EXPECT_EQ(Settings::defaultFilePath(), QDir::current().filePath(QStringLiteral("xumexam.ini")));
    if (!configured.isNull())
        qputenv("XUMEXAM_CONFIG", configured);
}

TEST_F(SettingsTest, InstalledSettingsAreCurrentUntilTakenAwayThenTheDefaultFileIs)
{
    // Fetched before this test installs anything, to prove below that the same object is current
    // again.
    Settings &fallback = Settings::current();
    {
        Settings outer(iniPath());
        const CurrentScope<Settings> installed(&outer);
        EXPECT_EQ(&Settings::current(), &outer);
        Settings inner(iniPath());
        // setCurrent returns the object it replaces, which lets a caller put it back later.
        EXPECT_EQ(Settings::setCurrent(&inner), &outer);
        EXPECT_EQ(&Settings::current(), &inner);
        // inner is destroyed before the scope object, as it was declared after it. Without this
        // step the current pointer would for a moment lead to a destroyed object.
        EXPECT_EQ(Settings::setCurrent(&outer), &inner);
    }
    EXPECT_EQ(&Settings::current(), &fallback);
    EXPECT_EQ(fallback.filePath(), Settings::defaultFilePath());
}

} // namespace
