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
    explicit TestServer(Backend backend);
    ~TestServer();

    // Without $XUMEXAM_TEST_PG a PostgreSQL server cannot start; callers skip outside CI.
    static bool postgresAvailable();

    bool start(const QStringList &extraArguments, QString *error);
    // SIGTERM, then waits for the process to end; returns its exit code.
    int stop();
    int port() const { return m_port; }
    Backend backend() const { return m_backend; }
    QString databaseLocation() const { return m_location; }
    QString output() const { return m_output; }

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
