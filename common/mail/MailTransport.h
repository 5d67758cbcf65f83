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

// Sends mail: the server over SMTP with its own mail account.
class MailTransport
{
public:
    virtual ~MailTransport();

    // False with a message on any failure: connecting, the TLS handshake, logging in, sending.
    virtual bool send(const MailMessage &message, QString *error) = 0;
};

} // namespace xumexam
