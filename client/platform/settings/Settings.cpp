/*
 * Reads the program's settings from an INI file and gives each one a usable value. The getters
 * rest on three helpers: text trims and supplies defaults, number adds a range check, and path
 * resolves file names against the settings file's folder. A missing or blank entry quietly takes
 * its default, or stays empty where there is none, while a malformed number, prefix or switch is
 * logged first. Callers reach the shared object through current(), which prefers an installed
 * instance to the default one.
 */
#include "settings/Settings.h"

#include "CurrentInstance.h"
#include "workstation/Workstation.h"

#include <memory>
#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace xumexam {

namespace {

std::optional<bool> parseBool(const QString &value)
{
    const QString word = value.trimmed().toLower();
    if (word == QLatin1String("true") || word == QLatin1String("yes") || word == QLatin1String("on") ||
        word == QLatin1String("1"))
        return true;
    if (word == QLatin1String("false") || word == QLatin1String("no") || word == QLatin1String("off") ||
        word == QLatin1String("0"))
        return false;
    // Neither yes nor no, which the caller must be able to tell from a plain false.
    return std::nullopt;
}

} // namespace

Settings::Settings(const QString &filePath) : m_settings(filePath, QSettings::IniFormat) {}

QString Settings::defaultFilePath()
{
    // An empty variable counts as unset.
    const QString configured = qEnvironmentVariable("XUMEXAM_CONFIG");
    return configured.isEmpty() ? QDir::current().filePath(QStringLiteral("xumexam.ini")) : configured;
}

Settings &Settings::current()
{
    static std::unique_ptr<Settings> defaultSettings;
    if (Settings *installed = CurrentInstance<Settings>::installed())
        return *installed;
    // Built at the first call that finds nothing installed, and kept from then on: the environment
    // variable and the current directory count as they are at that moment, and later changes to
    // them do not move the file.
    if (!defaultSettings)
        defaultSettings = std::make_unique<Settings>(defaultFilePath());
    return *defaultSettings;
}

Settings *Settings::setCurrent(Settings *settings)
{
    return CurrentInstance<Settings>::install(settings);
}

QString Settings::primaryServerHost() const
{
    return text(QStringLiteral("server/primaryHost"), QStringLiteral("localhost"));
}

QString Settings::secondaryServerHost() const
{
    return text(QStringLiteral("server/secondaryHost"), QStringLiteral("localhost"));
}

int Settings::serverPort() const
{
    return number(QStringLiteral("server/port"), DefaultServerPort, 1, 65535);
}

int Settings::backupConnectTimeoutMs() const
{
    return number(QStringLiteral("exam/backupConnectTimeoutMs"), 2000, 100, 60000);
}

int Settings::backupPauseSeconds() const
{
    // Zero is accepted here and for the longest wait below, unlike the connect timeout, which
    // needs at least 100 milliseconds. Note the change of unit from milliseconds to seconds.
    return number(QStringLiteral("exam/backupPauseSeconds"), 30, 0, 3600);
}

int Settings::backupMaxWaitSeconds() const
{
    return number(QStringLiteral("exam/backupMaxWaitSeconds"), 60, 0, 3600);
}

std::array<int, 2> Settings::campusPrefix() const
{
    const std::array<int, 2> defaultPrefix{10, 0};
    const QString key = QStringLiteral("network/campusPrefix");
    const QString value = text(key);
    if (value.isEmpty())
        return defaultPrefix;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})$")).match(value);
    // Without a match the captures are empty and convert to 0, so they can be read before
    // hasMatch() is tested.
    const int first = match.captured(1).toInt();
    const int second = match.captured(2).toInt();
    // The pattern limits the digits, not the value: 10.5 gives {10, 5}, while 300.1 matches but
    // fails here, and 10.0.0 does not match. Either failure discards both numbers.
    if (!match.hasMatch() || first > 255 || second > 255) {
        qWarning("%s: %s is not two numbers like 10.0; using 10.0", qPrintable(filePath()), qPrintable(key));
        return defaultPrefix;
    }
    return {first, second};
}

std::array<int, 2> Settings::examRoomSubnets() const
{
    // Each subnet falls back by itself: 300 and 7 in the file give {1, 7}.
    return {number(QStringLiteral("network/examRoomSubnet1"), 1, 0, 255),
            number(QStringLiteral("network/examRoomSubnet2"), 2, 0, 255)};
}

QString Settings::serverCaFile() const
{
    return path(QStringLiteral("server/caFile"));
}

QString Settings::helpDeskExtension() const
{
    // Has no default, so callers get an empty text until it is set.
    return text(QStringLiteral("office/helpDeskExtension"));
}

QString Settings::bankCodeStaffAccount() const
{
    return text(QStringLiteral("office/bankCodeStaffAccount"));
}

QString Settings::mediaServerBase() const
{
    return text(QStringLiteral("media/baseAddress"), QStringLiteral("http://localhost:81/"));
}

QString Settings::symbolPage() const
{
    return text(QStringLiteral("authoring/symbolPage"));
}

QString Settings::institutionTitle() const
{
    return text(QStringLiteral("admin/institutionTitle"), QStringLiteral("澄嵐大學"));
}

QMap<QString, QString> Settings::driveFolders() const
{
    QMap<QString, QString> folders;
    for (const QString &root : Workstation::driveRoots()) {
        // The key uses just the first letter of the root, so "D:/" is looked up as drives/D, while
        // the map keeps the whole root as its key. Drives without a folder are left out.
        const QString folder = path(QStringLiteral("drives/") + root.left(1));
        if (!folder.isEmpty())
            folders.insert(root, folder);
    }
    return folders;
}

QString Settings::ansiCodePage() const
{
    return text(QStringLiteral("workstation/ansiCodePage"), QStringLiteral("CP950"));
}

QString Settings::wordVersion() const
{
    return text(QStringLiteral("workstation/wordVersion"), QStringLiteral("16.0"));
}

bool Settings::wordVersionTakesRichText() const
{
    const QString version = wordVersion();
    // Compared as text, not as a number: "12" or "12.00" does not count as 12.0.
    return version == QLatin1String("11.0") || version == QLatin1String("12.0");
}

bool Settings::displaySwitching() const
{
    const QString key = QStringLiteral("workstation/displaySwitching");
    const QString value = text(key);
    // Switching is on unless the file clearly says no; an unreadable word is logged and leaves it
    // on.
    if (value.isEmpty())
        return true;
    const std::optional<bool> switching = parseBool(value);
    if (!switching) {
        qWarning("%s: %s is neither true nor false; using true", qPrintable(filePath()), qPrintable(key));
        return true;
    }
    return *switching;
}

WorkingFolder Settings::workingFolder() const
{
    // With no folder set, the empty path makes WorkingFolder use the process's current directory.
    return WorkingFolder(path(QStringLiteral("workstation/workingFolder")));
}

QString Settings::text(const QString &key, const QString &defaultValue) const
{
    const QString value = m_settings.value(key).toString().trimmed();
    // Blank and missing are the same, so a default cannot be overridden with an empty value.
    return value.isEmpty() ? defaultValue : value;
}

int Settings::number(const QString &key, int defaultValue, int minimum, int maximum) const
{
    const QString value = text(key);
    if (value.isEmpty())
        return defaultValue;
    bool isNumber = false;
    const int result = value.toInt(&isNumber);
    // Both limits are allowed values. A port of 70000 is refused rather than cut to 65535, and
    // trailing text such as "30s" fails the conversion; both give the default.
    if (!isNumber || result < minimum || result > maximum) {
        qWarning("%s: %s is not a number from %d to %d; using %d", qPrintable(filePath()), qPrintable(key),
                 minimum, maximum, defaultValue);
        return defaultValue;
    }
    return result;
}

QString Settings::path(const QString &key) const
{
    const QString value = text(key);
    // Checked first because an empty name would resolve to the settings file's own folder and no
    // longer look unset.
    if (value.isEmpty())
        return {};
    // An absolute path stays as it is; a relative one starts at the settings file, not the current
    // directory. With the file in /opt/exam, "../ca.pem" becomes /opt/ca.pem.
    return QDir::cleanPath(QFileInfo(filePath()).absoluteDir().absoluteFilePath(value));
}

} // namespace xumexam
