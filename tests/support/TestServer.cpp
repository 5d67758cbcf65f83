/*
 * Runs the real server binary as a child process for a test and gives it a database of its own.
 * start() creates the database on first use, spawns the binary on port 0 and reads the port it got
 * from its output; runCommand() creates it the same way, so commands may come before start().
 * PostgreSQL databases are made and dropped through adminExec, which opens a connection for each
 * statement, while a SQLite file lies in the temporary folder. The destructor ends a server still
 * running and then drops only a PostgreSQL database this object named itself. m_output gathers
 * what the server printed across start(), readOutput() and stop().
 */
#include "TestServer.h"

#include "PasswordHash.h"

#include <QFile>

#include "DatabaseConfig.h"

#include <atomic>
#include <csignal>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace xumexam::test {

namespace {
std::atomic<int> s_databaseCounter{0};

// Runs one administrative statement on the cluster's maintenance database.
bool adminExec(const QString &sql, QString *error)
{
    DatabaseConfig admin;
    if (!DatabaseConfig::parse(qEnvironmentVariable("XUMEXAM_TEST_PG"), &admin, error))
        return false;
    const QString name = QStringLiteral("test-admin");
    bool ok = false;
    {
        // The inner block ends the lives of the handle and the query before removeDatabase(),
        // which Qt requires of a connection that is no longer in use. The removal lets the next
        // call add the same name again.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(admin.host);
        db.setPort(admin.port);
        db.setDatabaseName(admin.name);
        db.setUserName(admin.user);
        db.setPassword(admin.password);
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(sql);
            if (!ok)
                *error = query.lastError().text();
        } else {
            *error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
} // namespace

TestServer::TestServer(Backend backend) : m_backend(backend) {}

std::unique_ptr<TestServer> TestServer::besides(const TestServer &other)
{
    // m_pgName stays empty, so this object never drops the shared database. A SQLite location
    // points into the other server's temporary folder, so the other must outlive this one.
    auto server = std::make_unique<TestServer>(other.m_backend);
    server->m_location = other.m_location;
    return server;
}

std::unique_ptr<TestServer> TestServer::on(const QString &location)
{
    // As in besides(), m_pgName stays empty and the destructor leaves the caller's database alone.
    auto server = std::make_unique<TestServer>(Backend::Postgres);
    server->m_location = location;
    return server;
}

// Returns everything gathered since start(), not just the new text. It comes back once 200 ms pass
// without output, so a quiet server costs one such wait.
QString TestServer::readOutput()
{
    // Without an event loop the pipe is only read while waiting on it.
    while (m_process && m_process->waitForReadyRead(200))
        m_output += QString::fromUtf8(m_process->readAll());
    return m_output;
}

TestServer::~TestServer()
{
    // The process must be gone before its database is dropped. A test that wants an orderly end
    // calls stop() first, and then there is nothing left to kill here.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    dropDatabase();
}

bool TestServer::postgresAvailable()
{
    return !qEnvironmentVariableIsEmpty("XUMEXAM_TEST_PG");
}

bool TestServer::requirePassword(const QString &role, const QString &password, QString *error)
{
    // Lines for the role ahead of the cluster's "trust" lines; pg_hba.conf takes the first match.
    const QString lines =
        QStringLiteral("local all %1 scram-sha-256\nhost all %1 all scram-sha-256\n").arg(role);
    // PostgreSQL has no CREATE ROLE IF NOT EXISTS, so the block looks in pg_roles first; that is
    // what lets the call be repeated.
    const QString createRole =
        QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') "
                       "THEN CREATE ROLE %1 LOGIN; END IF; END$$")
            .arg(role);
    // The file is edited on the database host, through SQL: a large object takes the new text and
    // lo_export writes it over the old file. The position() test skips the edit when the lines are
    // already there, so repeated calls don't pile them up.
    const QString editHba =
        QStringLiteral(
            "DO $$DECLARE file text := current_setting('hba_file'); rules text := pg_read_file(file); "
            "copy oid; BEGIN IF position('%1' IN rules) = 0 THEN "
            "copy := lo_from_bytea(0, convert_to('%1' || rules, 'UTF8')); "
            "PERFORM lo_export(copy, file); PERFORM lo_unlink(copy); END IF; END$$")
            .arg(lines);
    // The order matters: the role must exist before it gets a password, and the reload must follow
    // the edit to pick it up. The first failure ends the chain with its error.
    if (!adminExec(createRole, error) ||
        !adminExec(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role, password), error) ||
        !adminExec(editHba, error) || !adminExec(QStringLiteral("SELECT pg_reload_conf()"), error))
        return false;
    // The reload is asynchronous: wait until a wrong password is refused.
    DatabaseConfig cluster;
    DatabaseConfig::parse(qEnvironmentVariable("XUMEXAM_TEST_PG"), &cluster, error);
    const QString name = QStringLiteral("test-password-check");
    bool refused = false;
    // A login that succeeds with the wrong password shows that the old rules still hold. The check
    // is repeated about every 50 ms for up to 10 seconds.
    for (QDeadlineTimer deadline(10000); !refused && !deadline.hasExpired();) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(cluster.host);
            db.setPort(cluster.port);
            db.setDatabaseName(cluster.name);
            db.setUserName(role);
            db.setPassword(password + QStringLiteral("-wrong"));
            refused = !db.open();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (!refused)
            QThread::msleep(50);
    }
    if (!refused)
        *error = QStringLiteral("the cluster still lets %1 in without its password").arg(role);
    return refused;
}

bool TestServer::createDatabase(QString *error)
{
    if (m_backend == Backend::Sqlite) {
        // Only the location is chosen here; no file is made yet.
        m_location = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("xumexam.db"));
        return true;
    }
    // The process id keeps test programs running side by side apart, the counter the servers
    // within one: process 4321 names its first database xumexam_test_4321_1.
    m_pgName =
        QStringLiteral("xumexam_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++s_databaseCounter);
    if (!adminExec(QStringLiteral("CREATE DATABASE %1").arg(m_pgName), error))
        return false;
    DatabaseConfig admin;
    DatabaseConfig::parse(qEnvironmentVariable("XUMEXAM_TEST_PG"), &admin, error);
    m_location =
        QStringLiteral("postgresql://%1@%2:%3/%4").arg(admin.user, admin.host).arg(admin.port).arg(m_pgName);
    return true;
}

void TestServer::dropDatabase()
{
    // Empty for SQLite and for servers made by besides() or on().
    if (m_pgName.isEmpty())
        return;
    QString ignored;
    // FORCE ends sessions still open on the database, which would otherwise make the drop fail. IF
    // EXISTS covers a name that was set before its CREATE DATABASE failed.
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName), &ignored);
    m_pgName.clear();
}

namespace {

// The hashes of the proctor password "proctor-77" and the staff code "246810" every test server
// holds; made once, since hashing is slow on purpose.
const QPair<QString, QString> &officeSecrets()
{
    static const QPair<QString, QString> secrets{PasswordHash::make(QStringLiteral("proctor-77")),
                                                 PasswordHash::make(QStringLiteral("246810"))};
    return secrets;
}

} // namespace

bool TestServer::start(const QStringList &extraArguments, QString *error)
{
    // A location already set is kept, so a server started again after stop() finds its earlier
    // data.
    if (m_location.isEmpty() && !createDatabase(error))
        return false;
    QFile key(m_dir.filePath(QStringLiteral("service.key")));
    if (!key.open(QIODevice::WriteOnly) || key.write(ServiceKey) < 0) {
        *error = QStringLiteral("cannot write the service key file");
        return false;
    }
    // Closing flushes the key to disk before the child process can read it.
    key.close();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setWorkingDirectory(m_dir.path());
    // The port is searched for in the whole output, so a line left from an earlier run would yield
    // the old port.
    m_output.clear();
    m_process->start(
        QStringLiteral(XUMEXAM_SERVER_BINARY),
        QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                    QStringLiteral("0"), QStringLiteral("--database"), m_location,
                    // Each worker holds its database connections from the start, and
                    // the suite's servers share one PostgreSQL; a test asks for more.
                    QStringLiteral("--workers"), QStringLiteral("8"), QStringLiteral("--service-key-file"),
                    key.fileName(), QStringLiteral("--proctor-password-hash"), officeSecrets().first,
                    QStringLiteral("--staff-code-hashes"), officeSecrets().second} +
            extraArguments);
    const QRegularExpression listening(QStringLiteral("listening on [^:]+:(\\d+)"));
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        // The remaining time can reach 0 after the loop's check; qMax keeps the wait at 1 ms or
        // more.
        if (!m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            // A failed wait means either a timeout or an ended process, and only the second gives
            // up before the deadline.
            if (m_process->state() == QProcess::NotRunning)
                break;
            continue;
        }
        m_output += QString::fromUtf8(m_process->readAll());
        // Matched against all output so far, since the line may arrive in pieces.
        const auto match = listening.match(m_output);
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return true;
        }
    }
    m_output += QString::fromUtf8(m_process->readAll());
    *error = QStringLiteral("the server did not start: ") + m_output;
    return false;
}

int TestServer::runCommand(const QStringList &arguments, QString *output)
{
    if (m_location.isEmpty() && !createDatabase(output))
        return -1;
    return runProgram(QStringList{QStringLiteral("--database"), m_location} + arguments, output);
}

int TestServer::runProgram(const QStringList &arguments, QString *output)
{
    // A process of its own, so a running server and its gathered output are left alone.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral(XUMEXAM_SERVER_BINARY), arguments);
    const bool finished = process.waitForFinished(120000);
    *output = QString::fromUtf8(process.readAll());
    // A program still running after two minutes is killed and counts as hung; what it had printed
    // by then is already in output.
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    // The exit code means nothing after a crash, hence -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int TestServer::stop()
{
    // A server that ended by itself still reports its exit code; one never started gives -1.
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return m_process ? m_process->exitCode() : -1;
    ::kill(pid_t(m_process->processId()), SIGTERM);
    m_process->waitForFinished(30000);
    m_output += QString::fromUtf8(m_process->readAll());
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

} // namespace xumexam::test
