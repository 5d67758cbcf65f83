#include "Database.h"

#include "DriverFailure.h"
#include "EventLog.h"
#include "StatementCache.h"
#include "WriteGroup.h"

#include <chrono>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <thread>
#include <vector>

namespace xumexam {

std::atomic<int> Database::s_nextSerial{0};

namespace {

struct ThreadConnection
{
    QString name;
    std::unique_ptr<StatementCache> statements;
    bool wasOpen = false; // opened before on this thread: a failure now is a lost database
    qint64 lostAt = 0;    // when it was found lost (ms since the epoch); 0: it was not
};

// Closes and removes this thread's connections when the thread ends, their statements first.
struct ThreadConnections
{
    std::vector<ThreadConnection> open;

    ThreadConnection *find(const QString &name)
    {
        for (ThreadConnection &connection : open) {
            if (connection.name == name)
                return &connection;
        }
        return nullptr;
    }
    StatementCache *statements(const QString &name)
    {
        ThreadConnection *connection = find(name);
        return connection ? connection->statements.get() : nullptr;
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
// The database whose read transaction this thread is inside: reads within it join it.
thread_local const Database *t_reading = nullptr;
std::atomic<int> s_threadSerial{0};
thread_local int t_threadSerial = ++s_threadSerial;

// Waits between attempts to open a lost connection again, within the request that found it lost:
// a restart or a standby's promotion takes seconds, and the client retries what waits longer.
constexpr int kReconnectDelaysMs[] = {100, 250, 500, 1000, 2000};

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
                             .arg(reads                 ? QStringLiteral("-read")
                                  : role == Role::Aside ? QStringLiteral("-aside")
                                                        : QString());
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
            // Several nodes are one libpq host list, their ports in the options.
            db->setHostName(m_config.hosts.join(QLatin1Char(',')));
            db->setPort(m_config.hasSeveralHosts() ? -1 : m_config.port);
            db->setDatabaseName(m_config.name);
            db->setUserName(m_config.user);
            db->setPassword(m_config.password);
            db->setConnectOptions(connectOptions());
        }
    }
    ThreadConnection &held = *t_connections.find(name);
    // Statements prepared on a connection that was closed are gone with it.
    held.statements->clear();
    const auto attempt = [&] {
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
    };
    bool opened = attempt();
    // A first opening fails at once (a worker starting must know); one that held before waits a
    // little for the database to come back.
    if (!opened && held.wasOpen && m_config.backend == Backend::Postgres) {
        if (!held.lostAt)
            held.lostAt = QDateTime::currentMSecsSinceEpoch();
        QElapsedTimer waited;
        waited.start();
        for (const int delay : kReconnectDelaysMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            if ((opened = attempt()))
                break;
        }
        if (!opened)
            EventLog::write(QStringLiteral("database-still-lost"),
                            {{QStringLiteral("waited_ms"), QString::number(waited.elapsed())},
                             {QStringLiteral("reason"), *error}},
                            true);
    }
    if (opened && held.lostAt) {
        EventLog::write(QStringLiteral("database-back"),
                        {{QStringLiteral("lost_ms"),
                          QString::number(QDateTime::currentMSecsSinceEpoch() - held.lostAt)}});
        held.lostAt = 0;
    }
    held.wasOpen = held.wasOpen || opened;
    return opened;
}

QString Database::connectOptions() const
{
    // Keepalives and a send time-out notice a node that vanished without closing its connections.
    QStringList options{QStringLiteral("connect_timeout=10"), QStringLiteral("keepalives=1"),
                        QStringLiteral("keepalives_idle=10"), QStringLiteral("keepalives_interval=3"),
                        QStringLiteral("keepalives_count=3"), QStringLiteral("tcp_user_timeout=20000")};
    if (m_config.hasSeveralHosts()) {
        QStringList ports;
        for (const int port : m_config.ports)
            ports << QString::number(port);
        options << QStringLiteral("port=") + ports.join(QLatin1Char(','));
    }
    if (!m_config.targetSessionAttrs.isEmpty())
        options << QStringLiteral("target_session_attrs=") + m_config.targetSessionAttrs;
    return options.join(QLatin1Char(';'));
}

bool Database::dropIfLost(QSqlDatabase &db)
{
    if (m_config.backend != Backend::Postgres)
        return false;
    // A connection still good answers this; one to a standby answers true.
    QSqlQuery probe(db);
    const bool answered = probe.exec(QStringLiteral("SELECT pg_is_in_recovery()")) && probe.next();
    const bool standby = answered && probe.value(0).toBool();
    if (answered && !standby)
        return false;
    const QString failure = answered ? QString() : probe.lastError().text().simplified();
    probe = QSqlQuery();
    if (ThreadConnection *held = t_connections.find(db.connectionName())) {
        held->statements->clear();
        held->lostAt = held->lostAt ? held->lostAt : QDateTime::currentMSecsSinceEpoch();
    }
    db.close();
    if (standby)
        EventLog::write(QStringLiteral("database-standby"), {}, true);
    else
        EventLog::write(QStringLiteral("database-lost"), {{QStringLiteral("reason"), failure}}, true);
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
    QStringList nodes;
    for (int i = 0; i < m_config.hosts.size(); ++i)
        nodes << QStringLiteral("%1:%2").arg(m_config.hosts.at(i)).arg(m_config.ports.value(i));
    const QString address = nodes.join(QLatin1Char(','));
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
    // On PostgreSQL reading and writing share a connection; a write made inside a read
    // transaction (a login among batched opens) takes a connection of its own.
    const Role role = t_reading == this ? Role::Aside : Role::Write;
    for (int attempt = 1;; ++attempt) {
        QSqlDatabase db;
        if (!open(role, &db, problem))
            return WriteOutcome::Failed;
        WriteOutcome outcome = beginWrite(db, problem) ? job(db, problem) : WriteOutcome::Failed;
        if (outcome == WriteOutcome::Commit) {
            if (run(db, QStringLiteral("COMMIT"), problem))
                return outcome;
            // Refused at COMMIT, the work is undone; lost during it, nobody can say.
            if (dropIfLost(db)) {
                *problem = QStringLiteral("the connection to the database was lost while committing; the "
                                          "change may or may not be stored: ") +
                           *problem;
                return WriteOutcome::Failed;
            }
            outcome = WriteOutcome::Failed;
        }
        run(db, QStringLiteral("ROLLBACK"), nullptr);
        // Nothing of a transaction that never reached its COMMIT is stored: it may run again.
        if (outcome != WriteOutcome::Failed || attempt > 1 || !dropIfLost(db))
            return outcome;
    }
}

bool Database::read(const ReadJob &job, QString *problem)
{
    if (t_reading == this) {
        // Inside another read: its transaction, and its retry on a new connection.
        QSqlDatabase db;
        return readConnection(&db, problem) && job(db, problem);
    }
    for (int attempt = 1;; ++attempt) {
        QSqlDatabase db;
        if (!readConnection(&db, problem))
            return false;
        if (beginRead(db, problem)) {
            t_reading = this;
            const bool done = job(db, problem);
            t_reading = nullptr;
            if (done) {
                endRead(db);
                return true;
            }
        }
        if (m_config.backend == Backend::Postgres)
            run(db, QStringLiteral("ROLLBACK"), nullptr);
        if (attempt > 1 || !dropIfLost(db))
            return false;
    }
}

} // namespace xumexam
