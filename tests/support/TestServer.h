#pragma once

#include "Backend.h"

#include <memory>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace xumexam::test {

// A real xumexam-server on a loopback port, on a fresh SQLite file or a fresh database in
// the throwaway PostgreSQL cluster named by $XUMEXAM_TEST_PG.
class TestServer
{
public:
    // The key of the service-key file every test server is started with, which the wire test
    // client sends unless it stands for a workstation.
    static constexpr const char *ServiceKey = "test-service-key-4b1d7c0e9a2f4e8d93c6b5a0f1e2d3c4";

    explicit TestServer(Backend backend);
    // A second server in front of the database of another, which keeps it.
    static std::unique_ptr<TestServer> besides(const TestServer &other);
    // A PostgreSQL server on a database the caller owns, given by its location.
    static std::unique_ptr<TestServer> on(const QString &location);
    ~TestServer();

    // Without $XUMEXAM_TEST_PG a PostgreSQL server cannot start; callers skip outside CI.
    static bool postgresAvailable();
    // The test cluster trusts every connection; this makes one login role give its password,
    // so that a test can give a wrong one. Safe to repeat.
    static bool requirePassword(const QString &role, const QString &password, QString *error);

    bool start(const QStringList &extraArguments, QString *error);
    // Runs another command of xumexam-server (init, import, demo, backup) on this server's
    // database, in its folder, whether or not the server runs; returns the exit code (-1 when
    // it crashed or hung) and what it printed.
    int runCommand(const QStringList &arguments, QString *output);
    // Runs xumexam-server with exactly these arguments in this server's folder, as runCommand.
    int runProgram(const QStringList &arguments, QString *output);
    // SIGTERM, then waits for the process to end; returns its exit code.
    int stop();
    int port() const { return m_port; }
    Backend backend() const { return m_backend; }
    QString databaseLocation() const { return m_location; }
    QString output() const { return m_output; }
    // What the running server printed until now.
    QString readOutput();
    // The server's working folder, for files the commands read and write.
    QString folder() const { return m_dir.path(); }

private:
    bool createDatabase(QString *error);
    void dropDatabase();

    Backend m_backend;
    QTemporaryDir m_dir;
    QString m_location;
    QString m_pgName;
    std::unique_ptr<QProcess> m_process;
    QString m_output;
    int m_port = -1;
};

} // namespace xumexam::test
