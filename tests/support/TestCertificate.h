#pragma once

#include <QProcess>
#include <QString>

namespace xumexam::test {

// Makes a throwaway self-signed certificate for localhost and 127.0.0.1 and its key with the
// openssl tool; a client that trusts the certificate trusts its own authority.
inline bool makeTestCertificate(const QString &certificateFile, const QString &keyFile, QString *error)
{
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
                   QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), certificateFile});
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        *error = QStringLiteral("openssl made no certificate: ") + openssl.errorString() + QLatin1Char(' ') +
                 QString::fromUtf8(openssl.readAll());
        return false;
    }
    return true;
}

} // namespace xumexam::test
