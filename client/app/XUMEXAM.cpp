#include "XUMEXAM.h"

#include "ClientModuleUnit1.h"
#include "ClientVersion.h"
#include "DesktopPlatform.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalRunner.h"
#include "settings/Settings.h"
#include "SingleInstance.h"
#include "text/QtChineseTexts.h"
#include "UniAnsStatus.h"
#include "UniEnter.h"
#include "Uniflogo.h"
#include "UniNaAnsStatus.h"
#include "UpdateErrorDialog.h"

#include <cstdio>
#include <memory>
#include <QApplication>

namespace xumexam {

namespace {

const QString kTitle = QStringLiteral("澄嵐大電腦線上測驗系統");

const char kHelp[] = "用法: xumexam [--help] [--version]\n"
                     "澄嵐大電腦線上測驗系統的工作站程式，每部工作站執行一份。\n"
                     "設定檔: 目前資料夾的 xumexam.ini，或環境變數 XUMEXAM_CONFIG 指定的檔案。\n"
                     "目前資料夾的 ap.txt: 第一行 exam 或 exam2 指定連線的伺服器。\n"
                     "結束狀態: 0 正常結束，1 沒有可用的顯示器，2 無法連線到應用伺服器。\n";

// Without a display the platform plugin aborts the process; say why instead.
bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.startsWith("xcb"))
        return x11;
    if (platform.startsWith("wayland"))
        return wayland;
    return !platform.isEmpty() || x11 || wayland;
}

// The window the candidate or user works in now, in front of the others.
void showRunningWindow()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = FEnter;
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

} // namespace

QString XUMEXAM::serverUnreachableMessage(const RemoteConnection &connection, const QString &label,
                                          const Settings &settings)
{
    // The last three values go in through one arg call, which fills them in a single pass: a
    // percent sign followed by a digit in the error text is not taken for a place marker.
    return QStringLiteral(
               "無法連線到應用伺服器 %1:%2（%3）：%4\n"
               "請確認伺服器已啟動，或在設定檔 %5 中修改 server/primaryHost、server/secondaryHost 與 "
               "server/port（工作站上的 ap.txt 也可指定伺服器）。")
        .arg(connection.hostName())
        .arg(connection.port())
        .arg(label.isEmpty() ? QStringLiteral("ap.txt") : label, connection.lastError(), settings.filePath());
}

int XUMEXAM::run(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (arguments.contains(QLatin1String("--version")) || arguments.contains(QLatin1String("-v"))) {
        std::printf("xumexam %s\n", qPrintable(ClientVersion));
        return 0;
    }
    if (!hasDisplay()) {
        std::fputs(
            "xumexam: 沒有可用的顯示器（DISPLAY 與 WAYLAND_DISPLAY 都未設定），請在桌面工作階段中啟動。\n",
            stderr);
        return 1;
    }

    // A second copy ends at once, before any window exists, and brings the running one forward.
    SingleInstance instance;
    if (!instance.acquire(QStringLiteral("xumexam.exe"))) {
        std::fputs(instance.askRunningCopyToShow()
                       ? "xumexam: 本工作站已有一份在執行，已將它的視窗帶到最前面。\n"
                       : "xumexam: 本工作站已有一份在執行。\n",
                   stderr);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("xumexam"));
    QApplication::setApplicationDisplayName(kTitle);
    installQtChineseTexts();
    instance.answerLaterStarts(showRunningWindow);
    DesktopPlatform platform(Settings::current());

    TCM1::askUpdateError = [](xumexam::ReconcileError &error) {
        return xumexam::UpdateErrorDialog::ask(error);
    };
    auto module = std::make_unique<TCM1>();
    CM1 = module.get();
    if (!CM1->SQLConnection1->isConnected()) {
        const QString message =
            serverUnreachableMessage(*CM1->SQLConnection1, CM1->ConnAP, Settings::current());
        std::fprintf(stderr, "xumexam: %s\n", qPrintable(message));
        // Nobody could answer a box on a display without a screen.
        const QString platformName = QGuiApplication::platformName();
        if (platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal"))
            ShowMessage(message);
        CM1 = nullptr;
        return 2;
    }

    {
        TFlogo splash;
        ShowModal(splash);
    }

    // The login form is the main form: closing it ends the program. The menu is made by each
    // login; the two answer sheets live for the whole run, their session forms fill them.
    auto login = std::make_unique<TFEnter>();
    FEnter = login.get();
    auto answerSheet = std::make_unique<TFAnswer>();
    FAnswer = answerSheet.get();
    auto practiceSheet = std::make_unique<TFNaAnswer>();
    FNaAnswer = practiceSheet.get();
    FEnter->show();
    const int result = app.exec();
    FNaAnswer = nullptr;
    practiceSheet.reset();
    FAnswer = nullptr;
    answerSheet.reset();
    FEnter = nullptr;
    login.reset();
    CM1 = nullptr;
    return result;
}

} // namespace xumexam
