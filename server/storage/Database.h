#pragma once

#include "DatabaseConfig.h"
#include "PreparedQuery.h"
#include "WriteJob.h"

#include <atomic>
#include <functional>
#include <memory>
#include <QSqlDatabase>

class QSqlError;

namespace xumexam {

class WriteGroup;

// Hands every thread its own open connection to the configured database, with the statements
// prepared on it; a connection is closed when its thread ends. SQLite runs in WAL mode with a
// busy timeout and full sync, so concurrent workers wait for each other instead of failing and
// a commit survives a crash. On PostgreSQL a connection found lost, or on a node that no longer
// takes writes (a primary replaced by its standby), is opened again with a short back-off, and
// work that certainly did not commit runs once more on the new connection.
class Database
{
public:
    explicit Database(const DatabaseConfig &config);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    Backend backend() const { return m_config.backend; }
    const DatabaseConfig &config() const { return m_config; }

    // Opens the calling thread's connections now, so a worker that starts finds out at once
    // when the database cannot be used, and its first request does not wait for the opening.
    bool openForThisThread(QString *error);
    // The calling thread's connection, opened on first use; false with a message if it cannot open.
    bool connection(QSqlDatabase *db, QString *error);
    // The calling thread's connection for reading: on SQLite one opened read-only (a pragma
    // switching one connection between reading and writing would throw away every statement
    // prepared on it); on PostgreSQL the same connection, read in a read-only transaction.
    bool readConnection(QSqlDatabase *db, QString *error);
    // sql prepared on db, a connection of this thread: the statement prepared for the last use of
    // the same text when there is one. Invalid with the driver's message when it does not prepare.
    static PreparedQuery prepare(QSqlDatabase &db, const QString &sql, QString *problem);

    // Runs one statement without parameters (transaction control, pragmas).
    static bool run(QSqlDatabase &db, const QString &sql, QString *error);
    // BEGIN for writing: IMMEDIATE on SQLite so two writers never deadlock on upgrade.
    bool beginWrite(QSqlDatabase &db, QString *error) const;
    // Around one read on the read connection.
    bool beginRead(QSqlDatabase &db, QString *error) const;
    bool endRead(QSqlDatabase &db) const;

    // Runs job in a write transaction and commits what it keeps once the job is done; returns
    // only when that commit is durable. On SQLite, jobs of several threads share one commit
    // (see WriteGroup); on PostgreSQL each has its own transaction, run once more on a new
    // connection when the first was lost before its COMMIT was sent. A connection lost during
    // the COMMIT leaves it unknown whether the work is stored: that is a failure, never retried.
    WriteOutcome write(const WriteJob &job, QString *problem);

    // Runs job in a read transaction on this thread's read connection; a job that failed because
    // the connection was lost runs once more on a new one. False with the message of the failure.
    // A read inside another one's job runs in that transaction: several statements of one call
    // cost one transaction.
    using ReadJob = std::function<bool(QSqlDatabase &db, QString *problem)>;
    bool read(const ReadJob &job, QString *problem);

private:
    enum class Role
    {
        Write,
        Read,
        Aside // PostgreSQL: writing while this thread's connection is in a read transaction
    };

    bool open(Role role, QSqlDatabase *db, QString *error);
    bool configure(QSqlDatabase &db, QSqlError *failure) const;
    // One sentence naming the database and why it cannot be used.
    QString openFailure(const QSqlError &error) const;
    WriteOutcome writeAlone(const WriteJob &job, QString *problem);
    // After a failure on db: whether it is gone or reaches a node that takes no writes; such a
    // connection is closed, so the next use opens one to the current primary.
    bool dropIfLost(QSqlDatabase &db);
    QString connectOptions() const;

    DatabaseConfig m_config;
    int m_serial;
    std::unique_ptr<WriteGroup> m_group;
    static std::atomic<int> s_nextSerial;
};

} // namespace xumexam
