#include "ServerApp.h"

#include "ApiService.h"
#include "ChangeResolver.h"
#include "Database.h"
#include "HttpFront.h"
#include "QueryRunner.h"
#include "SchemaBuilder.h"
#include "ServerMethods.h"
#include "ServerSettings.h"

#include <csignal>
#include <pthread.h>
#include <QFile>
#include <QTextStream>
#include <thread>

namespace xumexam {

namespace {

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

int fail(const QString &message)
{
    err() << "xumexam-server: " << message << Qt::endl;
    return 1;
}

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
        config->password = QString::fromUtf8(file.readLine()).trimmed();
    }
    return true;
}

ServerClock clockFor(const ServerSettings &settings, QString *error)
{
    if (settings.clockStart.isEmpty())
        return ServerClock(settings.clockShiftSeconds * 1000);
    const QDateTime start = QDateTime::fromString(settings.clockStart, Qt::ISODateWithMs);
    if (!start.isValid())
        *error = QStringLiteral("--clock-start needs a date-time such as 2024-01-15T10:00:00");
    return ServerClock::startingAt(start);
}

} // namespace

int ServerApp::run(const QStringList &arguments)
{
    ServerSettings settings;
    QString error;
    bool helpShown = false;
    if (!ServerSettings::parse(arguments, &settings, &error, &helpShown)) {
        if (helpShown) {
            out() << error << Qt::flush;
            return 0;
        }
        return fail(error);
    }
    if (!settings.command.isEmpty() && settings.command != QLatin1String("serve"))
        return fail(QStringLiteral("unknown command \"%1\"").arg(settings.command));

    DatabaseConfig config;
    if (!databaseConfig(settings, &config, &error))
        return fail(error);
    const ServerClock clock = clockFor(settings, &error);
    if (!error.isEmpty())
        return fail(error);

    // Block the stop signals before any thread starts, so only the waiting thread sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Database database(config);
    {
        QSqlDatabase db;
        QStringList done;
        if (!database.connection(&db, &error) || !SchemaBuilder(db, config.backend).ensure(&done, &error))
            return fail(error);
        for (const QString &line : done)
            out() << line << '\n';
    }

    QueryRunner queries(database);
    ChangeResolver resolver(database);
    ServerMethods methods(database, resolver, clock, settings.clientVersion);
    ApiService api(queries, resolver, methods);
    HttpFront front(api, settings);
    if (!front.bind(&error))
        return fail(error);

    std::thread signalWaiter([&front, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        front.stop();
    });
    out() << "xumexam-server listening on " << settings.listenAddress << ':' << front.port()
          << (settings.tlsCertificate.isEmpty() ? "" : " (TLS)") << " with " << config.describe() << Qt::endl;
    const bool served = front.run();
    // Wake the waiter if serving ended on its own.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    out() << "xumexam-server stopped" << Qt::endl;
    return served ? 0 : 1;
}

} // namespace xumexam
