/*
 * Covers the way the client comes up, from the splash form inside the test process to the real
 * binary started as a process of its own. The splash is driven tick by tick and leaves what it
 * learns about the workstation in the shared CM1. For the binary, environment variables settle the
 * configuration and the display, and the checks rest on the exit code, standard output and
 * standard error.
 */
#include "ClientFixture.h"
#include "ClientModuleUnit1.h"
#include "TestClientEnvironment.h"
#include "Uniflogo.h"

#include <csignal>
#include <QElapsedTimer>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>

using namespace xumexam;
using namespace xumexam::test;

namespace {

TEST(SplashTest, ClosesOnTheFourthTickAndEndsTheWordProcessor)
{
    TestClientEnvironment environment;
    environment.workstation().setIPv4Address("140.128.31.77");
    environment.workstation().setScreenSize(QSize(1920, 1080));
    environment.workstation().setKillTaskResult(1);
    TCM1 module;
    // CM1 must point at a module before the splash is shown, since the address and screen size end
    // up there.
    CM1 = &module;

    TFlogo splash;
    EXPECT_EQ(splash.size(), QSize(402, 311));
    EXPECT_FALSE(splash.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(splash.ProgressBar1->maximum(), 0); // marquee
    EXPECT_FALSE(splash.Timer1->isActive());
    splash.show();
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("澄嵐電腦測驗系統啟動頁面"));
    EXPECT_TRUE(splash.Timer1->isActive());
    EXPECT_EQ(splash.Timer1->interval(), 200);
    EXPECT_EQ(module.UserIP, QStringLiteral("IP: 140.128.31.77"));
    EXPECT_EQ(module.ScreenW, 1920);
    EXPECT_EQ(module.ScreenH, 1080);

    // The ticks are called by hand. At the 200 ms interval the fourth would fall about 800 ms
    // after showing; Winword.exe is ended on that one and not before.
    for (int tick = 1; tick <= 3; ++tick) {
        splash.Timer1Timer();
        EXPECT_TRUE(splash.isVisible()) << tick;
    }
    EXPECT_TRUE(environment.workstation().killedTasks().isEmpty());
    splash.Timer1Timer();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Timer1->isActive());
    EXPECT_EQ(environment.workstation().killedTasks(), QStringList{"Winword.exe"});
    // module goes out of scope here, and CM1 would be left pointing at it. The checks above are
    // EXPECTs, so a failed one doesn't jump over this line.
    CM1 = nullptr;
}

// What the program answers before it needs a display or a server.
TEST(ProgramCommandLineTest, HelpVersionAndAMissingDisplayAreAnsweredInWords)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these Qt has neither a display to open nor a platform such as offscreen chosen for
    // it. --version and --help still have to answer with status 0.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    const struct
    {
        QStringList arguments;
        int status;
        const char *output; // on standard output for 0, else on standard error
    } cases[] = {
        {{QStringLiteral("--version")}, 0, "xumexam 4.05\n"},
        {{QStringLiteral("--help")}, 0, "XUMEXAM_CONFIG"},
        {{}, 1, "沒有可用的顯示器"},
    };
    for (const auto &c : cases) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(XUMEXAM_CLIENT_BINARY), c.arguments);
        ASSERT_TRUE(program.waitForFinished(10000));
        // After a crash the exit code means nothing, so the way the program ended is checked as
        // well.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status) << c.output;
        const QString text = QString::fromUtf8(c.status == 0 ? program.readAllStandardOutput()
                                                             : program.readAllStandardError());
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.output))) << text.toStdString();
    }
}

// The real program in a process of its own, under the offscreen platform.
class ProgramProcessTest : public ClientFixture
{
protected:
    std::unique_ptr<QProcess> startProgram()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Copies started in one test get the same configuration and runtime directory. The
        // directory is new for each test, as the fixture is.
        env.insert("XUMEXAM_CONFIG", environment->filePath());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(environment->folder());
        process->start(QStringLiteral(XUMEXAM_CLIENT_BINARY), {});
        EXPECT_TRUE(process->waitForStarted(5000));
        return process;
    }

    static void end(QProcess &process)
    {
        // The program can't ignore a kill, and the wait collects it before its QProcess is
        // destroyed.
        process.kill();
        process.waitForFinished(5000);
    }

    QTemporaryDir runtime;
};

TEST_P(ProgramProcessTest, OneCopyPerWorkstationAndNoStaleLock)
{
    auto first = startProgram();
    // Still running after the splash: it connected and shows its window.
    EXPECT_FALSE(first->waitForFinished(2500)) << first->readAllStandardError().toStdString();

    auto second = startProgram();
    ASSERT_TRUE(second->waitForFinished(5000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(second->readAllStandardError()),
              QStringLiteral("xumexam: 本工作站已有一份在執行，已將它的視窗帶到最前面。\n"));
    EXPECT_TRUE(second->readAllStandardOutput().isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running);

    // A copy that died without cleaning up does not block the next start.
    ::kill(pid_t(first->processId()), SIGKILL);
    // Waits until the killed copy is gone; before that, the third could still meet it as a running
    // one.
    first->waitForFinished(5000);
    auto third = startProgram();
    EXPECT_FALSE(third->waitForFinished(2500)) << third->readAllStandardError().toStdString();
    end(*third);
}

TEST_P(ProgramProcessTest, UnreachableServerEndsWithAMessageNamingIt)
{
    const int port = server->port();
    server->stop();
    QElapsedTimer clock;
    clock.start();
    auto program = startProgram();
    ASSERT_TRUE(program->waitForFinished(15000));
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_NE(program->exitCode(), 0);
    const QString message = QString::fromLocal8Bit(program->readAllStandardError());
    // The message must name the address tried, the setting that holds it and the file the setting
    // is in, so that whoever reads it knows what to change and where.
    EXPECT_TRUE(message.contains(QStringLiteral("127.0.0.1:%1").arg(port))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("server/primaryHost"))) << message.toStdString();
    EXPECT_TRUE(message.contains(environment->filePath())) << message.toStdString();
}

XUMEXAM_ON_BOTH_BACKENDS(ProgramProcessTest);

} // namespace
