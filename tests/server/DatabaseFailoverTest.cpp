#include "DatabaseConfig.h"
#include "LoopbackSocket.h"
#include "TestRows.h"
#include "TestServer.h"
#include "WireTestClient.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

using namespace xumexam;
using namespace xumexam::test;

namespace {

TEST(DatabaseConfigTest, ACampusLayoutNamesEveryNode)
{
    DatabaseConfig config;
    QString error;
    ASSERT_TRUE(DatabaseConfig::parse(
        QStringLiteral(
            "postgresql://xum:secret@db1:5433,10.0.0.7,db3:6000/exams?target_session_attrs=read-write"),
        &config, &error))
        << error.toStdString();
    EXPECT_EQ(config.hosts, QStringList({"db1", "10.0.0.7", "db3"}));
    EXPECT_EQ(config.ports, QList<int>({5433, 5432, 6000}));
    EXPECT_EQ(config.host, QStringLiteral("db1"));
    EXPECT_EQ(config.port, 5433);
    EXPECT_EQ(config.name, QStringLiteral("exams"));
    EXPECT_EQ(config.password, QStringLiteral("secret"));
    EXPECT_EQ(config.targetSessionAttrs, QStringLiteral("read-write"));
    EXPECT_EQ(config.describe(),
              QStringLiteral(
                  "postgresql://xum@db1:5433,10.0.0.7:5432,db3:6000/exams?target_session_attrs=read-write"));

    ASSERT_TRUE(DatabaseConfig::parse(QStringLiteral("postgresql://xum@db1/exams"), &config, &error));
    EXPECT_EQ(config.hosts, QStringList({"db1"}));
    EXPECT_FALSE(config.hasSeveralHosts());

    // What would reach libpq's connection string unchecked is refused instead.
    const struct
    {
        const char *location;
        const char *message;
    } refused[] = {
        {"postgresql://xum@db1,db 2/exams", "names a host it cannot use"},
        {"postgresql://xum@db1,db2:99999/exams", "names a host it cannot use"},
        {"postgresql://xum@db1,/exams", "names a host it cannot use"},
        {"postgresql://xum@db1/exams?target_session_attrs=read-write%20host%3Devil",
         "unknown target_session_attrs"},
        {"postgresql://xum@db1,db2/exams?host=/run/postgresql", "several hosts and a socket folder"},
    };
    for (const auto &c : refused) {
        error.clear();
        EXPECT_FALSE(DatabaseConfig::parse(QString::fromLatin1(c.location), &config, &error)) << c.location;
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << c.location << ": " << error.toStdString();
    }
}

// A PostgreSQL cluster of the test's own (the suite's shared one must not be restarted), made by
// scripts/pg-cluster.
class OwnCluster
{
public:
    OwnCluster()
    {
        m_dir.setAutoRemove(false);
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther);
    }
    ~OwnCluster() { script(QStringLiteral("stop")); }

    bool start(QString *location)
    {
        QString output;
        if (!script(QStringLiteral("start"), &output))
            return false;
        *location = output.trimmed();
        return true;
    }
    bool script(const QString &command, QString *output = nullptr)
    {
        QProcess process;
        // Ports apart from the suite's clusters, which could take this one's while it is down.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PG_FIRST_PORT"),
                           QString::number(57432 + QCoreApplication::applicationPid() % 1000));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(XUMEXAM_SOURCE_DIR "/scripts/pg-cluster"), {command, m_dir.path()});
        const bool done = process.waitForFinished(120000) && process.exitCode() == 0;
        const QString printed = QString::fromUtf8(process.readAllStandardOutput());
        if (output)
            *output = done ? printed : printed + QString::fromUtf8(process.readAllStandardError());
        return done;
    }

private:
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/xumexam-pg.XXXXXX")};
};

// The departments, in order of their names; "failed" when the call failed.
QStringList depts(WireTestClient &client, WireError *error)
{
    const auto answer =
        client.open(QStringLiteral("ExamDeptProvider"), QStringLiteral("Select * from ExamDept"));
    *error = answer.error;
    if (!answer.ok())
        return {QStringLiteral("failed")};
    int column = 0;
    while (column < answer.reply.fields.size() && answer.reply.fields.at(column).name.toLower() != "dept")
        ++column;
    QStringList names;
    for (const auto &r : answer.reply.rows)
        names << r.value(column).toString().trimmed();
    names.sort();
    return names;
}

bool addDept(WireTestClient &client, const char *name, QString *error)
{
    const auto answer =
        client.apply(QStringLiteral("ExamDeptProvider"), {WireTestClient::insert(row({{"dept", name}}))});
    *error = answer.error.message;
    return answer.ok() && answer.reply.committed;
}

// The server's connection string lists a node that is down before the live one, as a campus layout
// lists its primary and standby; PostgreSQL restarts and stops under the running server.
TEST(DatabaseFailoverTest, AServerCarriesOnThroughItsDatabaseRestarting)
{
    if (!TestServer::postgresAvailable()) {
        if (!qEnvironmentVariableIsEmpty("CI"))
            FAIL() << "XUMEXAM_TEST_PG is not set: the PostgreSQL tests must run in CI";
        GTEST_SKIP() << "XUMEXAM_TEST_PG is not set";
    }
    OwnCluster cluster;
    QString location;
    ASSERT_TRUE(cluster.start(&location)) << location.toStdString();
    DatabaseConfig live;
    QString error;
    ASSERT_TRUE(DatabaseConfig::parse(location, &live, &error)) << error.toStdString();
    const LoopbackSocket down(false);
    const QString nodes =
        QStringLiteral("postgresql://%1@127.0.0.1:%2,127.0.0.1:%3/%4?target_session_attrs=read-write")
            .arg(live.user)
            .arg(down.port())
            .arg(live.port)
            .arg(live.name);
    auto server = TestServer::on(nodes);
    ASSERT_TRUE(server->start({"--workers", "2"}, &error)) << error.toStdString();
    WireTestClient client(server->port());
    ASSERT_TRUE(addDept(client, "醫學系", &error)) << error.toStdString();

    // Every worker's connection ends with the restart; the first calls after it find theirs lost
    // and run again on a new one.
    ASSERT_TRUE(cluster.script(QStringLiteral("restart"), &error)) << error.toStdString();
    WireError wireError;
    for (int call = 0; call < 4; ++call)
        EXPECT_EQ(depts(client, &wireError), QStringList({"醫學系"})) << wireError.message.toStdString();
    ASSERT_TRUE(cluster.script(QStringLiteral("restart"), &error)) << error.toStdString();
    for (const char *name : {"藥學系", "護理系", "牙醫系"})
        EXPECT_TRUE(addDept(client, name, &error)) << error.toStdString();
    EXPECT_TRUE(server->readOutput().contains(QLatin1String("database-lost reason=")));

    // Down for longer than a call waits: the call fails in bounded time, and once the database
    // is back the server carries on without being restarted.
    ASSERT_TRUE(cluster.script(QStringLiteral("halt"), &error)) << error.toStdString();
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(depts(client, &wireError), QStringList({"failed"}));
    EXPECT_LT(waited.elapsed(), 15000);
    EXPECT_FALSE(addDept(client, "中醫系", &error));
    ASSERT_TRUE(cluster.script(QStringLiteral("resume"), &error)) << error.toStdString();
    QStringList all{"牙醫系", "藥學系", "醫學系", "護理系"};
    all.sort();
    EXPECT_EQ(depts(client, &wireError), all) << wireError.message.toStdString();
    EXPECT_TRUE(addDept(client, "中醫系", &error)) << error.toStdString();
    EXPECT_TRUE(server->readOutput().contains(QLatin1String("database-back lost_ms=")));
    EXPECT_EQ(server->stop(), 0);
}

} // namespace
