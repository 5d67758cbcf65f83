#include "Database.h"

#include "DriverFailure.h"
#include "StatementCache.h"
#include "WriteGroup.h"

#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace xumexam {

std::atomic<int> Database::s_nextSerial{0};

namespace {

struct ThreadConnection
{
    QString name;
    std::unique_ptr<StatementCache> statements;
};

// Closes and removes this thread's connections when the thread ends, their statements first.
struct ThreadConnections
{
    std::vector<ThreadConnection> open;

    StatementCache *statements(const QString &name) const
    {
        for (const ThreadConnection &connection : open) {
            if (connection.name == name)
                return connection.statements.get();
        }
        return nullptr;
    }

    ~ThreadConnections()
    {
        for (ThreadConnection &connection : open) {
            connection.statements.reset();
            {
                QSqlDatabase db = QSqlDatabase::database(connection.name, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(connection.name);
        }
    }
};

thread_local ThreadConnections t_connections;
std::atomic<int> s_threadSerial{0};
thread_local int t_threadSerial = ++s_threadSerial;

} // namespace

Database::Database(const DatabaseConfig &config) : m_config(config), m_serial(++s_nextSerial)
{
    if (m_config.backend == Backend::Sqlite)
        m_group = std::make_unique<WriteGroup>(*this);
}

Database::~Database() = default;

bool Database::openForThisThread(QString *error)
{
    QSqlDatabase db;
    return connection(&db, error) && readConnection(&db, error);
}

bool Database::connection(QSqlDatabase *db, QString *error)
{
    return open(Role::Write, db, error);
}

bool Database::readConnection(QSqlDatabase *db, QString *error)
{
    return open(m_config.backend == Backend::Sqlite ? Role::Read : Role::Write, db, error);
}

bool Database::open(Role role, QSqlDatabase *db, QString *error)
{
    const bool reads = role == Role::Read;
    const QString name = QStringLiteral("xumexam-%1-%2%3")
                             .arg(m_serial)
                             .arg(t_threadSerial)
                             .arg(reads ? QStringLiteral("-read") : QString());
    if (QSqlDatabase::contains(name)) {
        *db = QSqlDatabase::database(name, false);
        if (db->isOpen())
            return true;
    } else {
        const QString driver =
            m_config.backend == Backend::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
        *db = QSqlDatabase::addDatabase(driver, name);
        t_connections.open.push_back({name, std::make_unique<StatementCache>(*db)});
        if (m_config.backend == Backend::Sqlite) {
            db->setDatabaseName(m_config.path);
            db->setConnectOptions(reads ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000;QSQLITE_OPEN_READONLY")
                                        : QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
        } else {
            db->setHostName(m_config.host);
            db->setPort(m_config.port);
            db->setDatabaseName(m_config.name);
            db->setUserName(m_config.user);
            db->setPassword(m_config.password);
            db->setConnectOptions(QStringLiteral("connect_timeout=10"));
        }
    }
    // Statements prepared on a connection that was closed are gone with it.
    t_connections.statements(name)->clear();
    if (!db->open()) {
        *error = openFailure(db->lastError());
        return false;
    }
    QSqlError failure;
    if (!reads && !configure(*db, &failure)) {
        // Closed, so the next use tries again instead of taking a half-set-up connection.
        db->close();
        *error = openFailure(failure);
        return false;
    }
    return true;
}

PreparedQuery Database::prepare(QSqlDatabase &db, const QString &sql, QString *problem)
{
    StatementCache *statements = t_connections.statements(db.connectionName());
    if (statements)
        return statements->prepare(sql, problem);
    auto query = std::make_shared<QSqlQuery>(db);
    query->setForwardOnly(true);
    if (query->prepare(sql))
        return PreparedQuery(std::move(query));
    *problem = query->lastError().text().trimmed();
    return PreparedQuery();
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

// SQLite's read connection cannot write at all, and one statement is its own transaction there.
bool Database::beginRead(QSqlDatabase &db, QString *error) const
{
    return m_config.backend == Backend::Sqlite || run(db, QStringLiteral("BEGIN READ ONLY"), error);
}

bool Database::endRead(QSqlDatabase &db) const
{
    return m_config.backend == Backend::Sqlite || run(db, QStringLiteral("COMMIT"), nullptr);
}

WriteOutcome Database::write(const WriteJob &job, QString *problem)
{
    return m_group ? m_group->run(job, problem) : writeAlone(job, problem);
}

WriteOutcome Database::writeAlone(const WriteJob &job, QString *problem)
{
    QSqlDatabase db;
    if (!connection(&db, problem) || !beginWrite(db, problem))
        return WriteOutcome::Failed;
    const WriteOutcome outcome = job(db, problem);
    if (outcome == WriteOutcome::Commit && run(db, QStringLiteral("COMMIT"), problem))
        return outcome;
    run(db, QStringLiteral("ROLLBACK"), nullptr);
    return outcome == WriteOutcome::Commit ? WriteOutcome::Failed : outcome;
}

} // namespace xumexam
