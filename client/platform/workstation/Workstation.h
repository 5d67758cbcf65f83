#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace xumexam {

// Everything the client asks of the machine it runs on. Forms reach it through current(), so a
// test can put a fake in its place; the program installs the desktop implementation at start-up.
class Workstation
{
public:
    // Result of setDisplayMode() when the mode could not be switched.
    static constexpr int DisplayModeFailed = -1;

    virtual ~Workstation();

    static Workstation &current();
    // Not owned; nullptr takes the installed one away again. Returns the one installed before.
    static Workstation *setCurrent(Workstation *workstation);

    // Milliseconds since the machine started, wrapping at 2^32.
    virtual quint32 tickCount() const = 0;
    virtual QDateTime currentDateTime() const = 0;
    virtual QString hostName() const = 0;
    // The first IPv4 address the host name resolves to, dotted; empty when it does not resolve.
    virtual QString firstIPv4Address() const = 0;
    // Bytes the user may still write below folder; -1 when the folder is not there.
    virtual qint64 freeSpace(const QString &folder) const = 0;
    // The folder that stands for a drive root such as "E:\"; empty when the drive is not there.
    virtual QString driveFolder(const QString &root) const = 0;
    // Ends every process of ours started as exeFileName (case ignored); 1 when the last one
    // ended, 0 when that failed or none runs.
    virtual int killTask(const QString &exeFileName) = 0;
    // 0 when the display now runs at width x height, otherwise non-zero.
    virtual int setDisplayMode(quint32 width, quint32 height) = 0;
    virtual QSize screenSize() const = 0;

    // Hands a file, or an http or https link, to the desktop's default handler; anything else is
    // refused. False when refused or when the handler could not be started.
    bool openWithShell(const QString &target);

    // "D:\" to "M:\", in this order.
    static QStringList driveRoots();
    // A path on a drive root ("E:\xumexamfile\7\s1") as a local path; empty when the drive is
    // not there or the path would leave its folder.
    QString localDrivePath(const QString &drivePath) const;

protected:
    virtual bool openUrl(const QUrl &url) = 0;
};

} // namespace xumexam
