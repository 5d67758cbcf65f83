#pragma once

#include "DatabaseConfig.h"

#include <atomic>
#include <QSqlDatabase>

class QSqlError;

namespace xumexam {

// Hands every thread its own open connection to the configured database; a connection is
// closed when its thread ends. SQLite runs in WAL mode with a busy timeout and full sync,
// so concurrent workers wait for each other instead of failing and a commit survives a crash.
class Database
{
public:
    explicit Database(const DatabaseConfig &config);

    Backend backend() const { return m_config.backend; }
    const DatabaseConfig &config() const { return m_config; }

    // The calling thread's connection, opened on first use; false with a message if it cannot open.
    bool connection(QSqlDatabase *db, QString *error);

    // Runs one statement without parameters (transaction control, pragmas).
    static bool run(QSqlDatabase &db, const QString &sql, QString *error);
    // BEGIN for writing: IMMEDIATE on SQLite so two writers never deadlock on upgrade.
    bool beginWrite(QSqlDatabase &db, QString *error) const;
    bool beginRead(QSqlDatabase &db, QString *error) const;
    bool endRead(QSqlDatabase &db) const;

private:
    bool configure(QSqlDatabase &db, QSqlError *failure) const;
    // One sentence naming the database and why it cannot be used.
    QString openFailure(const QSqlError &error) const;

    DatabaseConfig m_config;
    int m_serial;
    static std::atomic<int> s_nextSerial;
};

} // namespace xumexam
