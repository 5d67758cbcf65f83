#pragma once

#include <memory>
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

namespace xumexam::test {

// One leaf part of a received mail, decoded from its transfer encoding; text parts also decoded
// from their charset.
struct ReceivedMailPart
{
    QString contentType;
    QString charset;
    QString transferEncoding;
    QString fileName;
    QByteArray data;
    QString text;
};

// A mail as the peer received it: the envelope, the bytes, and the headers and parts as Python's
// mail parser reads them.
struct ReceivedMail
{
    QString mailFrom;
    QStringList recipients;
    QByteArray content;
    QString subject;
    QString from;
    QString to;
    QString contentType;
    QVector<ReceivedMailPart> parts;
};

// Debian's aiosmtpd as the mail server of a test: TLS from the first byte on a free loopback
// port with a throwaway self-signed certificate for localhost and 127.0.0.1, one account, and
// every message it accepts kept for the test to read.
class SmtpTestPeer
{
public:
    SmtpTestPeer();
    ~SmtpTestPeer();

    // Makes the certificate and waits until the peer listens.
    bool start(const QString &user, const QString &password, QString *error);
    void stop();
    int port() const { return m_port; }
    // Also the certificate of the authority that a client must trust.
    QString certificateFile() const;
    // Oldest first.
    QVector<ReceivedMail> receivedMail() const;

private:
    bool makeCertificate(QString *error);
    QString keyFile() const;
    QString mailFolder() const;

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = -1;
};

} // namespace xumexam::test
