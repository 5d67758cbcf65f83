// Renders every form built so far, in the states a reader of the documentation wants to see,
// against a running server, and saves each as a PNG. The clock is pinned, so that a rerun draws
// the same pictures.

#include "ClientModuleUnit1.h"
#include "DesktopPlatform.h"
#include "settings/Settings.h"
#include "UniEnter.h"
#include "UniManu.h"
#include "UniPw.h"
#include "workstation/DesktopWorkstation.h"

#include <cstdio>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using namespace xumexam;

namespace {

void settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// The desktop workstation with its clock stopped.
class PinnedClockWorkstation : public DesktopWorkstation
{
public:
    PinnedClockWorkstation(const Settings &settings, const QDateTime &now)
        : DesktopWorkstation(settings), m_now(now)
    {}
    QDateTime currentDateTime() const override { return m_now; }

private:
    QDateTime m_now;
};

// The login shows the server's time of day and ticks on. It stops at the pinned time once the
// activation that showing the form queues has set it from the server.
void pinLoginClock(TFEnter &enter, const QTime &time)
{
    settle();
    enter.Timer1->stop();
    enter.Clock.setTime(time);
    enter.EditClock->setText(enter.Clock.text());
}

bool save(QWidget &form, const QString &folder, const QString &name)
{
    settle();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool saved = form.grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("澄嵐大電腦線上測驗系統"));
    // A blinking caret would be drawn or not depending on the moment of the picture.
    QApplication::setCursorFlashTime(0);
    QCommandLineParser parser;
    parser.addOption({"port", "Port of the running server.", "port"});
    parser.addOption({"out", "Folder for the pictures.", "folder"});
    parser.addOption(
        {"clock", "Date-time the forms show (yyyy-MM-ddTHH:mm:ss); now without it.", "datetime"});
    parser.process(app);
    const QDateTime clock = parser.isSet("clock") ? QDateTime::fromString(parser.value("clock"), Qt::ISODate)
                                                  : QDateTime::currentDateTime();
    if (!clock.isValid()) {
        std::fprintf(stderr, "gallery: --clock %s is not a date-time\n", qPrintable(parser.value("clock")));
        return 2;
    }

    QTemporaryDir work;
    const QString iniPath = work.filePath(QStringLiteral("xumexam.ini"));
    {
        QSettings ini(iniPath, QSettings::IniFormat);
        ini.setValue(QStringLiteral("server/primaryHost"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("server/secondaryHost"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("server/port"), parser.value("port").toInt());
        ini.setValue(QStringLiteral("workstation/workingFolder"), work.path());
        ini.setValue(QStringLiteral("workstation/displaySwitching"), false);
    }
    Settings settings(iniPath);
    Settings::setCurrent(&settings);
    DesktopPlatform platform(settings);
    PinnedClockWorkstation workstation(settings, clock);
    Workstation *const desktopWorkstation = Workstation::setCurrent(&workstation);
    const auto restoreWorkstation =
        qScopeGuard([desktopWorkstation] { Workstation::setCurrent(desktopWorkstation); });
    const QString folder = parser.value("out");
    QDir().mkpath(folder);

    TCM1 module;
    CM1 = &module;
    if (!module.SQLConnection1->isConnected()) {
        std::fprintf(stderr, "gallery: %s\n", qPrintable(module.SQLConnection1->lastError()));
        return 1;
    }
    bool ok = true;

    TFEnter enter;
    FEnter = &enter;
    enter.show();
    enter.FormActivate();
    pinLoginClock(enter, clock.time());
    ok &= save(enter, folder, QStringLiteral("login"));
    for (QFrame *panel : {enter.PanelDeleteLog, enter.PanelDelay}) {
        enter.Panel1->hide();
        enter.PanelDeleteLog->hide();
        enter.PanelDelay->hide();
        panel->show();
        ok &= save(enter, folder, QStringLiteral("exam-office-") + panel->objectName());
    }
    enter.hide();

    module.UserName = QStringLiteral("林示範");
    module.UserPw = QStringLiteral("longenough");
    const char *users[] = {"", "s1100001", "t0001", "b0001", "o0001", "a0001"};
    for (int role = 1; role <= 5; ++role) {
        module.UserID = QString::fromLatin1(users[role]);
        module.UserRole = role;
        TFManu menu;
        menu.show();
        ok &= save(menu, folder, QStringLiteral("menu-role-%1").arg(role));
    }

    module.UserRole = 5;
    TFPw password;
    password.show();
    ok &= save(password, folder, QStringLiteral("password-change"));
    FEnter = nullptr;
    CM1 = nullptr;
    return ok ? 0 : 1;
}
