/*
 * Runs the backup command beside a live server. For SQLite a thread keeps inserting track rows
 * during the copy, and the copy is then opened directly and counted. The count must lie between
 * the rows written before the command and those written in the end. On PostgreSQL the command must
 * refuse and point to pg_dump. An existing file or a missing folder as the target makes the
 * command fail.
 */
#include "ServerFixture.h"
#include "TestRows.h"

#include <atomic>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <thread>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The rows of the track table in a backup copy, read without the server; -1 when the copy
// is not a sound database.
qint64 trackRowsIn(const QString &path)
{
    qint64 rows = -1;
    {
        // The inner block ends the life of the connection object and its queries before
        // removeDatabase, which needs them gone to drop the connection properly.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup-copy"));
        db.setDatabaseName(path);
        // Opened read-only because SQLite would otherwise create a missing file, and the check
        // must not alter the copy.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery check(db);
        if (db.open() && check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next() &&
            check.value(0).toString() == QLatin1String("ok")) {
            QSqlQuery count(db);
            if (count.exec(QStringLiteral("SELECT COUNT(*) FROM \"examtrack\"")) && count.next())
                rows = count.value(0).toLongLong();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("backup-copy"));
    return rows;
}

class ServerBackupTest : public ServerFixture
{
};

TEST_P(ServerBackupTest, CopiesAnSqliteDatabaseWhileWorkstationsWrite)
{
    QString output;
    if (GetParam() == Backend::Postgres) {
        // PostgreSQL has its own tools for a consistent copy.
        EXPECT_NE(server->runCommand({"backup", "copy.db"}, &output), 0);
        EXPECT_TRUE(output.contains(QLatin1String("pg_dump"))) << output.toStdString();
        EXPECT_FALSE(QFile::exists(QDir(server->folder()).filePath(QStringLiteral("copy.db"))));
        return;
    }

    // A workstation writing track rows the whole time, each in its own transaction.
    std::atomic<bool> stop{false};
    // Counts a row only after its commit was confirmed, so the database holds at least this many
    // rows at any moment.
    std::atomic<int> written{0};
    std::thread workstation([&] {
        WireTestClient workstationClient(server->port());
        for (int i = 0; i < 5000 && !stop; ++i) {
            const auto answer = workstationClient.apply(
                QStringLiteral("DSPExamTrack"),
                {WireTestClient::insert(row({{"userid", "4100001"},
                                             {"Event", QStringLiteral("Login: %1").arg(i)},
                                             {"EventDate", QDateTime::currentDateTime()}}))});
            if (!answer.ok() || !answer.reply.committed)
                break;
            ++written;
        }
    });
    while (written < 50 && !stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // Everything counted here was committed before the backup began, so the copy must contain it.
    const int before = written;
    const int exitCode = server->runCommand({"backup", "copy.db"}, &output);
    const int after = written;
    stop = true;
    workstation.join();
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    // A backup that locked out writers until it was done could leave both counts equal.
    EXPECT_GT(after, before) << "the writes did not go on during the backup";

    const QString copy = QDir(server->folder()).filePath(QStringLiteral("copy.db"));
    const qint64 copied = trackRowsIn(copy);
    // With 50 rows before the command and 80 at the end, for example, any count from 50 to 80 is a
    // consistent copy. Which one depends on the moment the copy was taken.
    EXPECT_GE(copied, before);
    EXPECT_LE(copied, written.load());

    // A backup never overwrites a file.
    EXPECT_NE(server->runCommand({"backup", "copy.db"}, &output), 0);
    EXPECT_TRUE(output.contains(QLatin1String("exists"))) << output.toStdString();
    // The same count as before shows that the refused second run left the first copy whole.
    EXPECT_EQ(trackRowsIn(copy), copied);
}

TEST_P(ServerBackupTest, ATargetItCannotWriteIsNamedWithTheReason)
{
    if (GetParam() == Backend::Postgres)
        GTEST_SKIP() << "backup copies SQLite databases only";
    // The folder is never created, so the target cannot be opened for writing.
    const QString folder = QDir(server->folder()).filePath(QStringLiteral("no-such-folder"));
    const QString target = folder + QStringLiteral("/copy.db");
    QString output;
    EXPECT_EQ(server->runCommand({"backup", target}, &output), 1);
    // Compares the whole output, so the message must name both the file and the folder and nothing
    // else may be printed.
    EXPECT_EQ(output,
              QStringLiteral("xumexam-server: cannot write the backup to %1: the folder %2 does not exist\n")
                  .arg(target, folder));
}

XUMEXAM_ON_BOTH_BACKENDS(ServerBackupTest);

} // namespace
