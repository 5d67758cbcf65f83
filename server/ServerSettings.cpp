/*
 * Builds the server's settings from three layers: the defaults of a fresh object, then an INI
 * file, then the command line, each overriding the one before. The parser collects the options
 * first, because one of them names the INI file. Range and consistency checks run mostly at the
 * end, on the merged result, so they cover a value whichever layer it came from. Failures travel
 * as a false result with a message in error, and the caller's settings are written only when
 * everything has passed.
 */
#include "ServerSettings.h"

#include "ImportKind.h"

#include <limits>
#include <QCommandLineParser>
#include <QFile>
#include <QSettings>

namespace xumexam {

namespace {

// The opening of --help: what the program is and the kinds import takes.
QString helpDescription()
{
    // The kinds are taken from ImportKind, so the help follows that list without an edit here.
    return QStringLiteral(
               "XUMEXAM application server\n\n"
               "Commands:\n"
               "  serve              serves the workstations (the default)\n"
               "  init               creates or completes the database's schema\n"
               "  import KIND FILE   loads a CSV file\n"
               "  demo               seeds a demo campus\n"
               "  backup FILE        copies an SQLite database to a new file\n"
               "  hash-secret        reads a proctor password or staff code from standard input and\n"
               "                     prints the hash the settings hold\n\n"
               "import KIND FILE loads a CSV file; KIND is one of these (or its table's name):\n  ") +
           ImportKind::names().join(QStringLiteral("\n  "));
}

// A value as written: the hashes hold commas, which the INI reader would take for a list.
QString iniText(const QSettings &ini, const QString &key)
{
    // QSettings splits an unquoted value at its commas, and toString() on such a list gives an
    // empty string. Joining restores the text: a,b,c is read as three parts and comes back as
    // a,b,c. A missing key gives an empty string.
    const QVariant value = ini.value(key);
    return value.metaType().id() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                           : value.toString();
}

// The first line of a secret's file, without its line end; false when it cannot be read.
bool firstLine(const QString &path, QString *line)
{
    // Opened without text mode, so a file with Windows line ends still carries its carriage
    // return, which is cut off below; left in, it would become part of the password.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    const QByteArray first = content.left(content.indexOf('\n'));
    *line = QString::fromUtf8(first.endsWith('\r') ? first.chopped(1) : first);
    return true;
}

} // namespace

// Overwrites members with what the file holds. Members may already be changed when it returns
// false, so parse() calls it on a local object that is dropped on failure.
bool ServerSettings::loadIni(const QString &path, QString *error)
{
    // QSettings treats a missing file as an empty one and reports no error, so a mistyped path
    // would otherwise silently run on defaults.
    if (!QFile::exists(path)) {
        *error = QStringLiteral("settings file %1 does not exist").arg(path);
        return false;
    }
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        *error = QStringLiteral("settings file %1 cannot be read").arg(path);
        return false;
    }
    // Each read passes the member's current value as the fallback, so a key absent from the file
    // leaves the default in place. The ranges of the server numbers are not checked here but in
    // parse(), after the command line had its chance to replace them. Text that is no number reads
    // as 0, which those checks refuse for the limits with a minimum of 1.
    listenAddress = ini.value(QStringLiteral("server/listen"), listenAddress).toString();
    port = ini.value(QStringLiteral("server/port"), port).toInt();
    workers = ini.value(QStringLiteral("server/workers"), workers).toInt();
    maxRequestBytes = ini.value(QStringLiteral("server/maxRequestBytes"), maxRequestBytes).toLongLong();
    headerTimeoutSeconds =
        ini.value(QStringLiteral("server/headerTimeoutSeconds"), headerTimeoutSeconds).toInt();
    bodyTimeoutSeconds = ini.value(QStringLiteral("server/bodyTimeoutSeconds"), bodyTimeoutSeconds).toInt();
    keepAliveSeconds = ini.value(QStringLiteral("server/keepAliveSeconds"), keepAliveSeconds).toInt();
    // This limit has no command-line option, so the file is the one place to change it.
    keepAliveMaxRequests =
        ini.value(QStringLiteral("server/keepAliveMaxRequests"), keepAliveMaxRequests).toInt();
    maxConnections = ini.value(QStringLiteral("server/maxConnections"), maxConnections).toInt();
    maxConnectionsPerAddress =
        ini.value(QStringLiteral("server/maxConnectionsPerAddress"), maxConnectionsPerAddress).toInt();
    examCacheMiB = ini.value(QStringLiteral("server/examCacheMiB"), examCacheMiB).toInt();
    clientVersion = ini.value(QStringLiteral("server/clientVersion"), clientVersion).toString();
    clockShiftSeconds = ini.value(QStringLiteral("server/clockShiftSeconds"), clockShiftSeconds).toLongLong();
    tlsCertificate = ini.value(QStringLiteral("server/tlsCertificate"), tlsCertificate).toString();
    tlsKey = ini.value(QStringLiteral("server/tlsKey"), tlsKey).toString();
    sessionIdleSeconds = ini.value(QStringLiteral("server/sessionIdleSeconds"), sessionIdleSeconds).toInt();
    serviceKeyFile = ini.value(QStringLiteral("server/serviceKeyFile"), serviceKeyFile).toString();
    logFile = ini.value(QStringLiteral("server/logFile"), logFile).toString();
    // Unlike the reads above, this one and the next have no fallback: a missing key leaves the
    // hash empty and the list of staff codes without entries.
    proctorPasswordHash = iniText(ini, QStringLiteral("office/proctorPasswordHash"));
    // Semicolons separate the hashes because commas occur inside them. Empty parts are skipped, so
    // h1;h2; gives two entries, and an empty value gives none and not one empty hash.
    staffCodeHashes =
        iniText(ini, QStringLiteral("office/staffCodeHashes")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    mail.host = ini.value(QStringLiteral("mail/host"), mail.host).toString().trimmed();
    mail.port = ini.value(QStringLiteral("mail/port"), mail.port).toInt();
    mail.user = ini.value(QStringLiteral("mail/user"), mail.user).toString().trimmed();
    mail.sender = ini.value(QStringLiteral("mail/sender"), mail.sender).toString().trimmed();
    mail.caFile = ini.value(QStringLiteral("mail/caFile"), mail.caFile).toString();
    // A password file takes precedence: when it is set, mail/password is not read at all, and an
    // unreadable file is an error instead of a reason to fall back.
    const QString mailPasswordFile = ini.value(QStringLiteral("mail/passwordFile")).toString();
    if (mailPasswordFile.isEmpty()) {
        mail.password = ini.value(QStringLiteral("mail/password")).toString();
    } else if (!firstLine(mailPasswordFile, &mail.password)) {
        *error = QStringLiteral("the mail password file %1 cannot be read").arg(mailPasswordFile);
        return false;
    }
    // Checked here and not in parse() because the mail settings have no command-line options, so
    // nothing can change them later. Port 0 is refused, unlike the server's own port, since a
    // client cannot connect to it.
    if (mail.port < 1 || mail.port > 65535) {
        *error = QStringLiteral("mail/port must be a port number");
        return false;
    }
    database = ini.value(QStringLiteral("database/location"), database).toString();
    databasePasswordFile =
        ini.value(QStringLiteral("database/passwordFile"), databasePasswordFile).toString();
    return true;
}

// The first entry of arguments must be the program's name, which the parser skips. On true,
// settings is filled completely. On false it is untouched, and error holds either a failure
// message or, with textRequested set, the help or version text to print.
bool ServerSettings::parse(const QStringList &arguments, ServerSettings *settings, QString *error,
                           bool *textRequested)
{
    *textRequested = false;
    QCommandLineParser parser;
    parser.setApplicationDescription(helpDescription());
    parser.addHelpOption();
    // Defined by hand instead of with addVersionOption(), so that the description can name the
    // version.
    const QCommandLineOption programVersion(
        {QStringLiteral("v"), QStringLiteral("version")},
        QStringLiteral("Prints the program's name and release version (%1) and exits.").arg(ClientVersion));
    parser.addOption(programVersion);
    parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("serve (default), init, import KIND FILE, demo or backup FILE."),
        QStringLiteral("[command] [arguments...]"));
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("Settings file."),
                                    QStringLiteral("file"));
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Address to listen on."),
                                    QStringLiteral("address"));
    // Port 0 passes the range check below and leaves the choice to the system; the start-up
    // message then shows the port really in use.
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port (0: any free port)."),
                                  QStringLiteral("port"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("sqlite:PATH or postgresql://USER@HOST:PORT/NAME."),
                                      QStringLiteral("location"));
    const QCommandLineOption passwordFile(QStringLiteral("database-password-file"),
                                          QStringLiteral("File holding the database password."),
                                          QStringLiteral("file"));
    const QCommandLineOption clientVersion(
        QStringLiteral("client-version"),
        QStringLiteral("Current client version answered by GetVersion (default %1).").arg(ClientVersion),
        QStringLiteral("version"));
    const QCommandLineOption workers(QStringLiteral("workers"), QStringLiteral("Worker threads."),
                                     QStringLiteral("n"));
    const QCommandLineOption maxRequest(QStringLiteral("max-request-bytes"),
                                        QStringLiteral("Request size limit."), QStringLiteral("bytes"));
    const QCommandLineOption headerTimeout(QStringLiteral("header-timeout"),
                                           QStringLiteral("Seconds to receive a request's headers."),
                                           QStringLiteral("seconds"));
    const QCommandLineOption bodyTimeout(
        QStringLiteral("body-timeout"),
        QStringLiteral("Seconds to receive a request's body or send a reply."), QStringLiteral("seconds"));
    const QCommandLineOption keepAlive(QStringLiteral("keep-alive"),
                                       QStringLiteral("Idle seconds a kept-alive connection stays open."),
                                       QStringLiteral("seconds"));
    const QCommandLineOption maxConnections(
        QStringLiteral("max-connections"), QStringLiteral("Open connections in total."), QStringLiteral("n"));
    const QCommandLineOption maxPerAddress(QStringLiteral("max-connections-per-address"),
                                           QStringLiteral("Open connections from one client address."),
                                           QStringLiteral("n"));
    const QCommandLineOption examCache(QStringLiteral("exam-cache-mib"),
                                       QStringLiteral("MiB the kept rows of the exams being sat may take."),
                                       QStringLiteral("n"));
    const QCommandLineOption clockShift(QStringLiteral("clock-shift"),
                                        QStringLiteral("Seconds added to the clock of GetServerTime."),
                                        QStringLiteral("seconds"));
    const QCommandLineOption clockStart(
        QStringLiteral("clock-start"),
        QStringLiteral("Date-time the server clock reads at start (yyyy-MM-ddTHH:mm:ss)."),
        QStringLiteral("datetime"));
    const QCommandLineOption tlsCert(QStringLiteral("tls-cert"), QStringLiteral("TLS certificate (PEM)."),
                                     QStringLiteral("file"));
    const QCommandLineOption tlsKey(QStringLiteral("tls-key"), QStringLiteral("TLS private key (PEM)."),
                                    QStringLiteral("file"));
    const QCommandLineOption sessionIdle(QStringLiteral("session-idle"),
                                         QStringLiteral("Seconds an unused session stays open."),
                                         QStringLiteral("seconds"));
    const QCommandLineOption serviceKey(
        QStringLiteral("service-key-file"),
        QStringLiteral("File whose first line is the service key: calls carrying it run without a session."),
        QStringLiteral("file"));
    const QCommandLineOption logFile(
        QStringLiteral("log-file"),
        QStringLiteral("Appends the event lines (logins, hand-ins, refusals, ...) to this file instead of "
                       "standard error."),
        QStringLiteral("file"));
    const QCommandLineOption proctorHash(
        QStringLiteral("proctor-password-hash"),
        QStringLiteral("Hash of the proctor password (xumexam-server hash-secret makes one)."),
        QStringLiteral("hash"));
    const QCommandLineOption staffHashes(
        QStringLiteral("staff-code-hashes"),
        QStringLiteral("Hashes of the exam-office staff codes, separated by ;."), QStringLiteral("hashes"));
    const QCommandLineOption encoding(QStringLiteral("encoding"),
                                      QStringLiteral("import: text encoding of the file, utf8 or ansi."),
                                      QStringLiteral("encoding"));
    const QCommandLineOption codePage(QStringLiteral("code-page"),
                                      QStringLiteral("import: the ANSI code page (iconv name, CP950)."),
                                      QStringLiteral("name"));
    // An option must be listed here to be recognised. One that is defined above but left out would
    // be refused on the command line as unknown.
    parser.addOptions({config,        listen,         port,          database,      passwordFile,
                       clientVersion, workers,        maxRequest,    headerTimeout, bodyTimeout,
                       keepAlive,     maxConnections, maxPerAddress, clockShift,    clockStart,
                       tlsCert,       tlsKey,         sessionIdle,   serviceKey,    proctorHash,
                       staffHashes,   encoding,       codePage,      logFile,       examCache});
    // parse() only reports errors, whereas process() would print them and end the program itself;
    // this way the caller decides on output and exit code. A bad option is reported even when help
    // is asked for alongside it.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    // Help and version are answered before any settings file is opened, so both work when that
    // file is missing or broken.
    if (parser.isSet(QStringLiteral("help"))) {
        *textRequested = true;
        *error = parser.helpText();
        return false;
    }
    if (parser.isSet(programVersion)) {
        *textRequested = true;
        *error = QStringLiteral("xumexam-server %1\n").arg(ClientVersion);
        return false;
    }
    // Everything below works on this local copy, so a failure halfway leaves the caller's object
    // as it was.
    ServerSettings s;
    // The file is looked for in order: the option, then the environment variable, then the default
    // name in the working directory. The first one found is used alone; the files are not merged.
    QString iniPath = parser.value(config);
    if (iniPath.isEmpty())
        iniPath = qEnvironmentVariable("XUMEXAM_SERVER_CONFIG");
    // Only the default name is tested for existence, as running without it is normal. A path given
    // by option or environment must exist, and loadIni() fails if it does not.
    if (iniPath.isEmpty() && QFile::exists(QStringLiteral("xumexam-server.ini")))
        iniPath = QStringLiteral("xumexam-server.ini");
    if (!iniPath.isEmpty() && !s.loadIni(iniPath, error))
        return false;

    // Reads an option into target. An absent option succeeds and changes nothing, which keeps the
    // value from the INI file or the default. A value that is no whole number, an empty one
    // included, sets error and leaves target alone.
    auto number = [&](const QCommandLineOption &option, qint64 *target) {
        if (!parser.isSet(option))
            return true;
        bool ok = false;
        const qint64 v = parser.value(option).toLongLong(&ok);
        if (!ok) {
            *error = QStringLiteral("--%1 needs a number").arg(option.names().first());
            return false;
        }
        *target = v;
        return true;
    };
    // Does the same for int members, clamping instead of truncating so that a huge number cannot
    // wrap into a valid one: 4294967297 would turn into port 1, but becomes 2147483647 and is
    // refused as out of range. Numbers below -1 become -1, which the checks below refuse for every
    // setting read this way.
    auto whole = [&](const QCommandLineOption &option, int *target) {
        // Starting from the current value means an absent option writes back what was there,
        // within the same bounds.
        qint64 v = *target;
        if (!number(option, &v))
            return false;
        *target = int(qBound<qint64>(-1, v, qint64(std::numeric_limits<int>::max())));
        return true;
    };
    // The chain stops at the first bad number, so error names that option. The request size and
    // the clock shift are 64-bit and go through number() without clamping.
    if (!whole(port, &s.port) || !whole(workers, &s.workers) || !number(maxRequest, &s.maxRequestBytes) ||
        !whole(headerTimeout, &s.headerTimeoutSeconds) || !whole(bodyTimeout, &s.bodyTimeoutSeconds) ||
        !whole(keepAlive, &s.keepAliveSeconds) || !whole(maxConnections, &s.maxConnections) ||
        !whole(maxPerAddress, &s.maxConnectionsPerAddress) || !number(clockShift, &s.clockShiftSeconds) ||
        !whole(sessionIdle, &s.sessionIdleSeconds) || !whole(examCache, &s.examCacheMiB))
        return false;
    // From here on isSet() decides, not whether the text is empty, so an option given with an
    // empty value still overrides the file: --tls-cert= together with --tls-key= turns off TLS
    // that the INI file sets up. When an option is repeated, its last value counts.
    if (parser.isSet(listen))
        s.listenAddress = parser.value(listen);
    if (parser.isSet(database))
        s.database = parser.value(database);
    if (parser.isSet(passwordFile))
        s.databasePasswordFile = parser.value(passwordFile);
    if (parser.isSet(clientVersion))
        s.clientVersion = parser.value(clientVersion);
    // Stored as text without a check; the date-time is parsed, and refused if invalid, when
    // ServerApp builds the clock.
    if (parser.isSet(clockStart))
        s.clockStart = parser.value(clockStart);
    if (parser.isSet(tlsCert))
        s.tlsCertificate = parser.value(tlsCert);
    if (parser.isSet(tlsKey))
        s.tlsKey = parser.value(tlsKey);
    if (parser.isSet(serviceKey))
        s.serviceKeyFile = parser.value(serviceKey);
    if (parser.isSet(logFile))
        s.logFile = parser.value(logFile);
    if (parser.isSet(proctorHash))
        s.proctorPasswordHash = parser.value(proctorHash);
    // Replaces the whole list from the INI file and adds nothing to it. The splitting matches
    // loadIni(), so both places take the same notation.
    if (parser.isSet(staffHashes))
        s.staffCodeHashes = parser.value(staffHashes).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Lower-casing lets UTF8 or Ansi pass the comparison below, and code that reads the setting
    // later sees just the two lower-case spellings.
    if (parser.isSet(encoding))
        s.importEncoding = parser.value(encoding).toLower();
    if (parser.isSet(codePage))
        s.importCodePage = parser.value(codePage);
    if (s.importEncoding != QLatin1String("utf8") && s.importEncoding != QLatin1String("ansi")) {
        *error = QStringLiteral("--encoding is utf8 or ansi");
        return false;
    }
    // These checks see the merged values and run for every command, so an import too is refused
    // when, say, the file sets workers to 0.
    if (s.port < 0 || s.port > 65535 || s.workers < 1 || s.maxRequestBytes < 1024) {
        *error = QStringLiteral("port, workers or request size limit out of range");
        return false;
    }
    // The exam cache is the exception among these values: 0 is accepted and just a negative size
    // is refused.
    if (s.headerTimeoutSeconds < 1 || s.bodyTimeoutSeconds < 1 || s.keepAliveSeconds < 1 ||
        s.keepAliveMaxRequests < 1 || s.maxConnections < 1 || s.maxConnectionsPerAddress < 1 ||
        s.sessionIdleSeconds < 1 || s.examCacheMiB < 0) {
        *error = QStringLiteral("time-outs and connection limits must be at least 1");
        return false;
    }
    // Both or neither must be set. As the comparison is made after merging, the certificate may
    // come from the INI file and the key from the command line. ServerApp relies on this when it
    // tests the certificate alone to report TLS.
    if (s.tlsCertificate.isEmpty() != s.tlsKey.isEmpty()) {
        *error = QStringLiteral("TLS needs both a certificate and a key");
        return false;
    }
    const QStringList positional = parser.positionalArguments();
    // value(0) gives an empty string when no command was typed, which ServerApp::run() takes as
    // serve. For import KIND FILE the command is import and the arguments are KIND and FILE; their
    // number is checked later by the command's own branch.
    s.command = positional.value(0);
    s.commandArguments = positional.mid(1);
    *settings = s;
    return true;
}

} // namespace xumexam
