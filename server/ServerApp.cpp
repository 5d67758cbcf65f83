/*
 * Runs the xumexam server from start-up to exit. Arguments become settings, settings become a
 * database configuration and a clock, and the chosen command then runs and yields the exit code.
 * Each step reports through a shared error string, and the first failure ends the run. Serving is
 * the path left when no other command matched: it reads the secrets, ensures the schema, builds
 * the request handling around one database object and blocks until a stop signal.
 */
#include "ServerApp.h"

#include "AccessGate.h"
#include "ApiService.h"
#include "BackupCommand.h"
#include "ChangeResolver.h"
#include "CommandOutput.h"
#include "Database.h"
#include "DemoCommand.h"
#include "EventLog.h"
#include "ExamRowCache.h"
#include "HealthCheck.h"
#include "HttpFront.h"
#include "ImportCommand.h"
#include "InitCommand.h"
#include "MailMethods.h"
#include "PasswordHash.h"
#include "PrivateFiles.h"
#include "QueryRunner.h"
#include "ServerMethods.h"
#include "ServerSettings.h"
#include "ServiceKeyFile.h"
#include "ServiceReadiness.h"
#include "SessionStore.h"

#include <csignal>
#include <pthread.h>
#include <QFile>
#include <QTextStream>
#include <thread>

namespace xumexam {

namespace {

// The stream is made on first use and shared by all callers, so command output and the serving
// messages pass through one buffer in order. It is buffered: a caller that needs the text out at
// once must flush.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Fills config from the location string; a password file, when set, then replaces whatever
// password the location gave.
bool databaseConfig(const ServerSettings &settings, DatabaseConfig *config, QString *error)
{
    if (!DatabaseConfig::parse(settings.database, config, error))
        return false;
    if (!settings.databasePasswordFile.isEmpty()) {
        QFile file(settings.databasePasswordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read the database password file %1")
                         .arg(settings.databasePasswordFile);
            return false;
        }
        // Only the first line counts, and white space around it is dropped, so a password cannot
        // begin or end with a blank.
        config->password = QString::fromUtf8(file.readLine()).trimmed();
    }
    return true;
}

// The proctor password or a staff code, read from standard input, as the settings hold it.
int hashSecret(CommandOutput &output)
{
    QTextStream in(stdin);
    const QString secret = in.readLine().trimmed();
    // Trimming comes first, so a line of blanks counts as no secret.
    if (secret.isEmpty())
        return output.fail(QStringLiteral("hash-secret reads the secret from standard input; none came"));
    const QString hash = PasswordHash::make(secret);
    if (hash.isEmpty())
        return output.fail(QStringLiteral("the secret cannot be hashed"));
    output.line(hash);
    return 0;
}

// Without a key file this succeeds and leaves key untouched, so an absent key is no error; a file
// that is set but cannot be read is one.
bool serviceKey(const ServerSettings &settings, QString *key, QString *error)
{
    return settings.serviceKeyFile.isEmpty() || ServiceKeyFile::read(settings.serviceKeyFile, key, error);
}

// A start time wins over the shift, which is turned from seconds into milliseconds: 90 becomes
// 90000. A clock is returned even when the start time is invalid, so the caller must look at
// error, which has to be empty on entry.
ServerClock clockFor(const ServerSettings &settings, QString *error)
{
    if (settings.clockStart.isEmpty())
        return ServerClock(settings.clockShiftSeconds * 1000);
    const QDateTime start = QDateTime::fromString(settings.clockStart, Qt::ISODateWithMs);
    if (!start.isValid())
        *error = QStringLiteral("--clock-start needs a date-time such as 2024-01-15T10:00:00");
    return ServerClock::startingAt(start);
}

// Serves until SIGTERM or SIGINT; the schema is in place.
int serve(const ServerSettings &settings, const DatabaseConfig &config, Database &database,
          const ServerClock &clock, const AccessGate::Secrets &secrets, CommandOutput &output)
{
    // Block the stop signals before any thread starts, so only the waiting thread sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Widening before the shift keeps sizes from 2048 MiB up from overflowing an int; 64 MiB gives
    // 67108864 bytes. The cache is shared by the query runner and the server methods, so it is
    // declared before both and destroyed after them.
    ExamRowCache examRows(qint64(settings.examCacheMiB) << 20);
    QueryRunner queries(database, &examRows);
    ChangeResolver resolver(database);
    ServerMethods methods(database, resolver, clock, settings.clientVersion, &examRows);
    SmtpMailTransport mailTransport(settings.mail);
    MailMethods mail(database, mailTransport, clock);
    SessionStore sessions(database, settings.sessionIdleSeconds);
    sessions.writeTouchesEvery(5000);
    AccessGate gate(database, sessions, secrets);
    HealthCheck health(database);
    ApiService api(queries, resolver, methods, mail, gate, &health);
    HttpFront front(api, settings);
    QString error;
    // Binding comes before the signal thread starts, so a failure can return with no thread left
    // to join.
    if (!front.bind(&error))
        return output.fail(error);

    // This thread sleeps in sigwait, so the stop calls run as ordinary code and not inside a
    // signal handler. It uses front by reference, which holds because the thread is joined before
    // front goes out of scope.
    std::thread signalWaiter([&front, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        ServiceReadiness::stopping();
        front.stop();
    });
    // The port is asked of front, not of the settings, because a configured port 0 means any free
    // one.
    const QString listening =
        QStringLiteral("listening on %1:%2%3 with %4")
            .arg(settings.listenAddress)
            .arg(front.port())
            .arg(settings.tlsCertificate.isEmpty() ? QString() : QStringLiteral(" (TLS)"), config.describe());
    out() << "xumexam-server " << listening << Qt::endl;
    ServiceReadiness::ready(listening);
    // Each worker's database connections are opened before the first request needs them.
    front.run([&database] {
        QString failure;
        // A failed connection is only logged; the worker itself is not stopped here.
        if (!database.openForThisThread(&failure))
            qWarning("xumexam-server: a worker's database connection: %s", qPrintable(failure));
    });
    signalWaiter.join();
    out() << "xumexam-server stopped" << Qt::endl;
    return 0;
}

bool takesArguments(const ServerSettings &settings, int count, const QString &usage, CommandOutput &output)
{
    // The count must match exactly. On a mismatch the usage is printed here and the caller
    // supplies the exit code 1.
    if (settings.commandArguments.size() == count)
        return true;
    output.fail(QStringLiteral("usage: xumexam-server %1").arg(usage));
    return false;
}

} // namespace

int ServerApp::run(const QStringList &arguments)
{
    // Comes before the log file and the database are opened, so that it covers files created by
    // either.
    PrivateFiles::restrictNewFiles();
    CommandOutput output(out(), err());
    ServerSettings settings;
    QString error;
    bool textRequested = false;
    if (!ServerSettings::parse(arguments, &settings, &error, &textRequested)) {
        // Help and version texts also arrive through error with a false result; this flag sends
        // them to standard output with exit code 0.
        if (textRequested) {
            out() << error << Qt::flush;
            return 0;
        }
        return output.fail(error);
    }
    if (!settings.logFile.isEmpty() && !EventLog::writeToFile(settings.logFile, &error))
        return output.fail(error);
    const QString command = settings.command.isEmpty() ? QStringLiteral("serve") : settings.command;
    // A new command needs an entry here and a branch below: a listed command without a branch
    // would fall through to serving.
    const QStringList commands = {QStringLiteral("serve"),  QStringLiteral("init"),
                                  QStringLiteral("import"), QStringLiteral("demo"),
                                  QStringLiteral("backup"), QStringLiteral("hash-secret")};
    if (!commands.contains(command))
        return output.fail(QStringLiteral("unknown command \"%1\"; the commands are %2")
                               .arg(command, commands.join(QStringLiteral(", "))));

    // Handled before any database setting is looked at, so a hash can be made before the database
    // is configured.
    if (command == QLatin1String("hash-secret"))
        return takesArguments(settings, 0, QStringLiteral("hash-secret"), output) ? hashSecret(output) : 1;

    DatabaseConfig config;
    if (!databaseConfig(settings, &config, &error))
        return output.fail(error);
    const ServerClock clock = clockFor(settings, &error);
    if (!error.isEmpty())
        return output.fail(error);
    if (config.backend == Backend::Sqlite) {
        // SQLite keeps its write-ahead log and shared memory beside the database: for exam.db the
        // loop visits exam.db, exam.db-wal and exam.db-shm.
        for (const char *suffix : {"", "-wal", "-shm"})
            PrivateFiles::restrictExisting(config.path + QLatin1String(suffix));
    }
    Database database(config);

    // The argument check must come first, since calling first() on an empty list is undefined.
    if (command == QLatin1String("backup"))
        return takesArguments(settings, 1, QStringLiteral("backup FILE"), output)
                   ? BackupCommand(database).run(settings.commandArguments.first(), output)
                   : 1;
    if (command == QLatin1String("init"))
        return takesArguments(settings, 0, QStringLiteral("init"), output) ? InitCommand(database).run(output)
                                                                           : 1;
    ChangeResolver resolver(database);
    if (command == QLatin1String("import"))
        return ImportCommand(database, resolver).run(settings, output);
    if (command == QLatin1String("demo"))
        return takesArguments(settings, 0, QStringLiteral("demo"), output)
                   ? DemoCommand(database, resolver, clock).run(output)
                   : 1;
    AccessGate::Secrets secrets;
    if (!serviceKey(settings, &secrets.serviceKey, &error))
        return output.fail(error);
    secrets.proctorPasswordHash = settings.proctorPasswordHash;
    secrets.staffCodeHashes = settings.staffCodeHashes;
    // serve() expects the schema to exist, so it is ensured before the first request can arrive.
    if (!InitCommand(database).ensureSchema(output, &error))
        return output.fail(error);
    return serve(settings, config, database, clock, secrets, output);
}

} // namespace xumexam
