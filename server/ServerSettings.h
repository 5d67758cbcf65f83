#pragma once

#include "ClientVersion.h"
#include "mail/SmtpMailTransport.h"

#include <QString>
#include <QStringList>

namespace xumexam {

// Installation settings of the server: an INI file (--config, else $XUMEXAM_SERVER_CONFIG,
// else xumexam-server.ini in the working folder when present), overridden by options.
struct ServerSettings
{
    QString command; // empty: serve
    QStringList commandArguments;
    QString importEncoding = QStringLiteral("utf8");  // utf8 or ansi
    QString importCodePage = QStringLiteral("CP950"); // iconv name of the ANSI code page
    QString listenAddress = QStringLiteral("0.0.0.0");
    int port = 211;
    QString database = QStringLiteral("sqlite:xumexam.db");
    QString databasePasswordFile;
    QString clientVersion = ClientVersion;
    int workers = 64;
    qint64 maxRequestBytes = 64ll * 1024 * 1024;
    int headerTimeoutSeconds = 10; // a request's line and headers, from its first byte
    int bodyTimeoutSeconds = 30;   // a request's body; also the writing of a reply
    int keepAliveSeconds = 30;     // idle time of a kept-alive connection before the next request
    int keepAliveMaxRequests = 100;
    int maxConnections = 16384; // a campus of 10,000 workstations and the tools beside them
    int maxConnectionsPerAddress = 64;
    int examCacheMiB = 256; // what the kept exam rows and pictures may take; 0 keeps none
    qint64 clockShiftSeconds = 0;
    QString clockStart; // ISO date-time the clock reads at start; overrides the shift
    QString tlsCertificate;
    QString tlsKey;
    int sessionIdleSeconds = 8 * 3600; // a session unused this long ends
    QString serviceKeyFile;            // first line: the key that runs any statement (seeding, benchmarks)
    QString proctorPasswordHash;       // libsodium hash of the proctor password; empty: none matches
    QStringList staffCodeHashes;       // hashes of the exam-office staff codes
    // The mail account the reset's and the practice's mails go out under; its password from
    // mail/passwordFile (the first line) when that is set, else mail/password.
    SmtpAccount mail;
    QString logFile; // event lines appended here; empty: standard error

    // False with a message on a bad option or file; --help and --version set *textRequested
    // and put the text to print in *error.
    static bool parse(const QStringList &arguments, ServerSettings *settings, QString *error,
                      bool *textRequested);
    bool loadIni(const QString &path, QString *error);
};

} // namespace xumexam
