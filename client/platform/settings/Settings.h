#pragma once

#include "files/WorkingFolder.h"

#include <array>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace xumexam {

// The installation's settings: one INI file, xumexam.ini in the current directory unless
// XUMEXAM_CONFIG names another. A missing key or an unusable value gives the default. A file
// that a secret is written to is kept readable by its owner only.
class Settings
{
public:
    static constexpr int DefaultServerPort = 211;

    explicit Settings(const QString &filePath);

    // XUMEXAM_CONFIG when set, else xumexam.ini in the process's current directory.
    static QString defaultFilePath();
    // The installed settings; without any, those of defaultFilePath(), read on first use.
    static Settings &current();
    // Not owned; nullptr goes back to the default file. Returns the settings installed before.
    static Settings *setCurrent(Settings *settings);

    QString filePath() const { return m_settings.fileName(); }

    QString primaryServerHost() const;
    QString secondaryServerHost() const;
    int serverPort() const;
    // The first two numbers of every campus address, and the third numbers of the exam rooms.
    std::array<int, 2> campusPrefix() const;
    std::array<int, 2> examRoomSubnets() const;

    // The CA file the application server's certificate must be signed by; empty: no TLS.
    QString serverCaFile() const;

    QString helpDeskExtension() const;
    QString bankCodeStaffAccount() const;

    // Backups during an exam: the connect time-out of a send, how long the sends pause after one
    // failed, and how long a choice may wait unsent (0: until the next tenth item).
    int backupConnectTimeoutMs() const;
    int backupPauseSeconds() const;
    int backupMaxWaitSeconds() const;

    QString mediaServerBase() const;
    QString symbolPage() const;
    QString institutionTitle() const;

    // Drive roots ("E:\") to folders as configured; empty when the removable volumes are used.
    QMap<QString, QString> driveFolders() const;
    QString ansiCodePage() const;
    QString wordVersion() const;
    // The word-processor versions 11.0 and 12.0 take their documents as rich text.
    bool wordVersionTakesRichText() const;
    bool displaySwitching() const;
    WorkingFolder workingFolder() const;

private:
    QString text(const QString &key, const QString &defaultValue = {}) const;
    int number(const QString &key, int defaultValue, int minimum, int maximum) const;
    // Relative paths are taken from the settings file's folder.
    QString path(const QString &key) const;

    QSettings m_settings;
};

} // namespace xumexam
