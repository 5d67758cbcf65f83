/*
 * Checks that KillTask ends processes by name, using real child processes. The fixture copies the
 * sleep program under the wanted name, makes a workstation current for the free function KillTask
 * to work on, and keeps the children so that TearDown can end the leftovers. The result is a flag:
 * 1 when something was ended, 0 when nothing matched.
 */
#include "CurrentScope.h"
#include "settings/Settings.h"
#include "workstation/DesktopWorkstation.h"
#include "workstation/WorkstationOperations.h"

#include <gtest/gtest.h>
#include <memory>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using namespace xumexam;

namespace {

// Real processes named as the word processor: copies of sleep, which do nothing when left over.
class KillTaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_winword = m_folder.filePath(QStringLiteral("Winword.exe"));
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), m_winword));
    }

    // Also runs after a failed assertion, so no child sleeps on. Waiting after the kill lets each
    // QProcess see its end before it is destroyed.
    void TearDown() override
    {
        for (const auto &process : m_processes) {
            process->kill();
            process->waitForFinished();
        }
    }

    // The reference stays valid when later calls grow the vector, because only the owning pointers
    // move, not the processes.
    QProcess &start(const QString &program, const QStringList &arguments)
    {
        m_processes.push_back(std::make_unique<QProcess>());
        QProcess &process = *m_processes.back();
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted()) << program.toStdString();
        return process;
    }

    // QProcess reports CrashExit for a process ended by a signal. A sleep that simply ran out
    // would exit normally, and its 60 seconds are far longer than the 5 waited here.
    static bool endedByKill(QProcess &process)
    {
        return process.waitForFinished(5000) && process.exitStatus() == QProcess::CrashExit;
    }

    // The order of these members matters: the settings take their path from the folder, the
    // workstation takes the settings, and the scope points at the workstation. Destruction runs
    // the other way round.
    QTemporaryDir m_folder;
    QString m_winword;
    Settings m_settings{m_folder.filePath(QStringLiteral("xumexam.ini"))};
    DesktopWorkstation m_workstation{m_settings};
    CurrentScope<Workstation> m_current{&m_workstation};
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(KillTaskTest, EndsEveryCopyWhateverTheCaseOfTheNameAndReportsNoneRunning)
{
    EXPECT_EQ(KillTask(QStringLiteral("Winword.exe")), 0);

    for (const QString &name : {QStringLiteral("Winword.exe"), QStringLiteral("winword.exe"),
                                QStringLiteral("WINWORD.EXE"), QStringLiteral("wINWord.Exe")}) {
        SCOPED_TRACE(name.toStdString());
        QProcess &first = start(m_winword, {QStringLiteral("60")});
        QProcess &second = start(m_winword, {QStringLiteral("60")});
        // The same program under its own name; it must survive, which shows that the name decides
        // and not the content of the executable.
        QProcess &other = start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});

        // Two copies are ended, yet the result is 1, not 2.
        EXPECT_EQ(KillTask(name), 1);
        EXPECT_TRUE(endedByKill(first));
        EXPECT_TRUE(endedByKill(second));
        EXPECT_EQ(other.state(), QProcess::Running);
        EXPECT_EQ(KillTask(name), 0);
    }
}

TEST_F(KillTaskTest, MatchesTheNameAProcessWasStartedUnder)
{
    // The executable is sleep; only argv[0] carries the name, as a path with the other separator.
    // Another program's name than above, so the two tests may run at the same time.
    QProcess &renamed =
        start(QStringLiteral("/bin/bash"),
              {QStringLiteral("-c"),
               QStringLiteral("exec -a 'C:\\Program Files\\Office\\POWERPNT.EXE' /bin/sleep 60")});
    // waitForStarted only tells that bash runs. Until its exec is done the command line still
    // begins with bash's own path, and KillTask would find no match, so this polls every 10 ms for
    // up to 5 seconds.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(renamed.processId()));
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
        const bool execed = cmdline.readAll().startsWith("C:\\");
        cmdline.close();
        if (execed)
            break;
        QThread::msleep(10);
    }

    // Only the part after the last backslash counts, and case does not: POWERPNT.EXE matches
    // PowerPnt.exe.
    EXPECT_EQ(KillTask(QStringLiteral("PowerPnt.exe")), 1);
    EXPECT_TRUE(endedByKill(renamed));
}

} // namespace
