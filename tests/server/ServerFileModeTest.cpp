/*
 * Clears the process umask, runs a server on SQLite and checks that the files it leaves behind
 * carry mode 0600. The fixture swaps the umask around each test, so a strict umask in the shell
 * running the tests cannot produce the expected mode by itself. One test looks at a running
 * server's files and a backup, the other at a database whose mode was widened between two
 * commands.
 */
#include "TestServer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The permission bits of a file; -1 when it is missing.
int modeOf(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // The mask drops the file type and keeps the permission and special bits, so a regular file
    // with st_mode 0100600 comes back as 0600.
    return int(status.st_mode & 07777);
}

// Started from a shell whose umask lets everyone read, as a careless start script would.
class ServerFileModeTest : public ::testing::Test
{
protected:
    // umask returns the mask it replaces, and it applies to the whole process: without the restore
    // in TearDown, later tests would run with 0.
    void SetUp() override { m_previousUmask = ::umask(0); }
    void TearDown() override { ::umask(m_previousUmask); }

private:
    mode_t m_previousUmask = 0;
};

TEST_F(ServerFileModeTest, TheDatabaseItsJournalBackupsAndLogAreTheOwnersAlone)
{
    TestServer server(Backend::Sqlite);
    const QString log = QDir(server.folder()).filePath(QStringLiteral("events.log"));
    QString error;
    ASSERT_TRUE(server.start({QStringLiteral("--log-file"), log}, &error)) << error.toStdString();
    const QString database = server.databaseLocation().mid(QStringLiteral("sqlite:").size());
    // Checked while the server runs: the WAL and shared-memory files go when it closes.
    for (const QString &file :
         {database, database + QStringLiteral("-wal"), database + QStringLiteral("-shm"), log})
        EXPECT_EQ(modeOf(file), 0600) << file.toStdString();
    const QString backup = QDir(server.folder()).filePath(QStringLiteral("copy.db"));
    QString output;
    ASSERT_EQ(server.runCommand({QStringLiteral("backup"), backup}, &output), 0) << output.toStdString();
    EXPECT_EQ(modeOf(backup), 0600);
    EXPECT_EQ(server.stop(), 0) << server.output().toStdString();
}

TEST_F(ServerFileModeTest, ADatabaseLeftReadableByOthersIsClosedToThemAtTheNextStart)
{
    TestServer server(Backend::Sqlite);
    QString output;
    ASSERT_EQ(server.runCommand({QStringLiteral("init")}, &output), 0) << output.toStdString();
    const QString database = server.databaseLocation().mid(QStringLiteral("sqlite:").size());
    // 0644 lets group and others read, so the 0600 expected below must come from the second init
    // changing a file that already exists.
    ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0644), 0);
    ASSERT_EQ(server.runCommand({QStringLiteral("init")}, &output), 0) << output.toStdString();
    EXPECT_EQ(modeOf(database), 0600);
}

} // namespace
