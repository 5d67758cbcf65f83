#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace xumexam {

struct MailAttachment
{
    QString fileName;
    QString contentType;
    QByteArray data;
};

// One mail as the program builds it: the body is exactly the lines built for this mail.
struct MailMessage
{
    QString recipient;
    QString subject;
    QStringList bodyLines;
    QString contentType = QStringLiteral("Text/html");
    QVector<MailAttachment> attachments;
};

// Sends mail; the program installs the SMTP transport, tests a recording one.
class MailTransport
{
public:
    virtual ~MailTransport();
    static MailTransport &current();
    // Not owned; returns the one installed before.
    static MailTransport *setCurrent(MailTransport *transport);

    // False with a message on any failure: connecting, the TLS handshake, logging in, sending.
    virtual bool send(const MailMessage &message, QString *error) = 0;
};

} // namespace xumexam
