#pragma once

#include "SmtpTestPeer.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace xumexam::test {

// The mail account of a test's server: a real mail server (SmtpTestPeer) and the settings file
// that gives it to xumexam-server, the password in a file of its own as an installation keeps it.
class ServerMailAccount
{
public:
    static constexpr const char *Sender = "examoffice@localhost";

    // Starts the peer on first use; with a port, the server mails there instead (a closed one
    // makes every mail fail).
    QStringList serverArguments(int port = 0)
    {
        if (m_peer.port() < 0) {
            QString error;
            EXPECT_TRUE(m_peer.start(QStringLiteral("examoffice"), QStringLiteral("mail-Secret-77"), &error))
                << error.toStdString();
        }
        QFile secret(m_dir.filePath(QStringLiteral("mail.secret")));
        EXPECT_TRUE(secret.open(QIODevice::WriteOnly) && secret.write("mail-Secret-77\n") > 0);
        const QString ini = m_dir.filePath(QStringLiteral("xumexam-server.ini"));
        {
            QSettings settings(ini, QSettings::IniFormat);
            settings.setValue(QStringLiteral("mail/host"), QStringLiteral("127.0.0.1"));
            settings.setValue(QStringLiteral("mail/port"), port ? port : m_peer.port());
            settings.setValue(QStringLiteral("mail/user"), QStringLiteral("examoffice"));
            settings.setValue(QStringLiteral("mail/passwordFile"), secret.fileName());
            settings.setValue(QStringLiteral("mail/sender"), QString::fromLatin1(Sender));
            settings.setValue(QStringLiteral("mail/caFile"), m_peer.certificateFile());
        }
        return {QStringLiteral("--config"), ini};
    }

    // Oldest first.
    QVector<ReceivedMail> received() const { return m_peer.receivedMail(); }

private:
    QTemporaryDir m_dir;
    SmtpTestPeer m_peer;
};

// The HTML part of a received mail, its line breaks as plain line feeds.
inline QString htmlOf(const ReceivedMail &mail)
{
    for (const ReceivedMailPart &part : mail.parts) {
        if (part.contentType == QLatin1String("text/html"))
            return QString(part.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    return {};
}

} // namespace xumexam::test
