#include "Database.h"

#include "DriverFailure.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace xumexam {

std::atomic<int> Database::s_nextSerial{0};

namespace {

// Closes and removes this thread's connections when the thread ends.
struct ThreadConnections
{
    QStringList names;
    ~ThreadConnections()
    {
        for (const QString &name : names) {
            {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
    }
};

thread_local ThreadConnections t_connections;
std::atomic<int> s_threadSerial{0};
thread_local int t_threadSerial = ++s_threadSerial;

} // namespace

Database::Database(const DatabaseConfig &config) : m_config(config), m_serial(++s_nextSerial) {}

bool Database::connection(QSqlDatabase *db, QString *error)
{
    const QString name = QStringLiteral("xumexam-%1-%2").arg(m_serial).arg(t_threadSerial);
    if (QSqlDatabase::contains(name)) {
        *db = QSqlDatabase::database(name, false);
        if (db->isOpen())
            return true;
    } else {
        const QString driver =
            m_config.backend == Backend::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
        *db = QSqlDatabase::addDatabase(driver, name);
        t_connections.names << name;
        if (m_config.backend == Backend::Sqlite) {
            db->setDatabaseName(m_config.path);
            db->setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
        } else {
            db->setHostName(m_config.host);
            db->setPort(m_config.port);
            db->setDatabaseName(m_config.name);
            db->setUserName(m_config.user);
            db->setPassword(m_config.password);
            db->setConnectOptions(QStringLiteral("connect_timeout=10"));
        }
    }
    if (!db->open()) {
        *error = openFailure(db->lastError());
        return false;
    }
    QSqlError failure;
    if (!configure(*db, &failure)) {
        // Closed, so the next use tries again instead of taking a half-set-up connection.
        db->close();
        *error = openFailure(failure);
        return false;
    }
    return true;
}

bool Database::configure(QSqlDatabase &db, QSqlError *failure) const
{
    const QStringList statements = m_config.backend == Backend::Sqlite
                                       ? QStringList{QStringLiteral("PRAGMA journal_mode=WAL"),
                                                     QStringLiteral("PRAGMA synchronous=FULL")}
                                       : QStringList{QStringLiteral("SET client_min_messages TO warning")};
    for (const QString &sql : statements) {
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            *failure = query.lastError();
            return false;
        }
    }
    return true;
}

QString Database::openFailure(const QSqlError &error) const
{
    const QString reason = DriverFailure::openReason(m_config, error);
    if (m_config.backend == Backend::Sqlite)
        return QStringLiteral("cannot open the SQLite database %1: %2").arg(m_config.path, reason);
    const QString address = QStringLiteral("%1:%2").arg(m_config.host).arg(m_config.port);
    return QStringLiteral("cannot connect to the PostgreSQL database %1 at %2 as %3: %4")
        .arg(m_config.name, address, m_config.user, reason);
}

bool Database::run(QSqlDatabase &db, const QString &sql, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

bool Database::beginWrite(QSqlDatabase &db, QString *error) const
{
    return run(
        db, m_config.backend == Backend::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"),
        error);
}

bool Database::beginRead(QSqlDatabase &db, QString *error) const
{
    if (m_config.backend == Backend::Sqlite)
        return run(db, QStringLiteral("PRAGMA query_only=ON"), error) &&
               run(db, QStringLiteral("BEGIN"), error);
    return run(db, QStringLiteral("BEGIN READ ONLY"), error);
}

bool Database::endRead(QSqlDatabase &db) const
{
    const bool ok = run(db, QStringLiteral("COMMIT"), nullptr);
    if (m_config.backend == Backend::Sqlite)
        run(db, QStringLiteral("PRAGMA query_only=OFF"), nullptr);
    return ok;
}

} // namespace xumexam
