#include "XUMEXAM.h"

#include "ClientModuleUnit1.h"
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

#include <cstdio>
#include <memory>
#include <QApplication>

namespace xumexam {

namespace {

const QString kTitle = QStringLiteral("澄嵐大電腦線上測驗系統");

} // namespace

QString XUMEXAM::serverUnreachableMessage(const RemoteConnection &connection, const QString &label,
                                          const Settings &settings)
{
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

    // A second copy ends at once, silently, before any window exists.
    SingleInstance instance;
    if (!instance.acquire(QStringLiteral("xumexam.exe")))
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("xumexam"));
    QApplication::setApplicationDisplayName(kTitle);
    installQtChineseTexts();
    DesktopPlatform platform(Settings::current());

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
