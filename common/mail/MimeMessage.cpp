#include "mail/MimeMessage.h"

#include "mail/EncodedWord.h"
#include "mail/MailCharset.h"
#include "mail/QuotedPrintable.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

namespace xumexam {

namespace {

constexpr qsizetype Base64LineLength = 76;

bool isPlainAddress(const QString &address)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    return pattern.match(address).hasMatch();
}

bool isMediaType(const QString &type)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+$"));
    return pattern.match(type).hasMatch();
}

// Goes into a quoted string as it is: printable ASCII without quotes and backslashes.
bool isQuotable(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[ !#-\\[\\]-~]+$"));
    return pattern.match(text).hasMatch();
}

QByteArray quoted(const QByteArray &text)
{
    return '"' + text + '"';
}

// "=_" never occurs in quoted-printable or base64 text, so no part can contain the boundary.
QByteArray newBoundary()
{
    QRandomGenerator &random = *QRandomGenerator::global();
    return "=_" + QByteArray::number(random.generate64(), 16) + QByteArray::number(random.generate64(), 16);
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    for (qsizetype start = 0; start < encoded.size(); start += Base64LineLength)
        lines += encoded.mid(start, Base64LineLength) + "\r\n";
    return lines;
}

QByteArray bodyPart(const MailMessage &message)
{
    QString text;
    for (const QString &line : message.bodyLines)
        text += line + QStringLiteral("\r\n");
    return "Content-Type: " + message.contentType.toLatin1() + "; charset=" + quoted(MailCharset::Name) +
           "\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
           QuotedPrintable::encode(MailCharset::encode(text));
}

QByteArray attachmentPart(const MailAttachment &attachment)
{
    const QByteArray name = quoted(attachment.fileName.toLatin1());
    return "Content-Type: " + attachment.contentType.toLatin1() + "; name=" + name +
           "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=" + name +
           "\r\n\r\n" + base64Lines(attachment.data);
}

bool check(const MailMessage &message, const QString &senderName, const QString &senderAddress,
           QString *error)
{
    if (!isPlainAddress(message.recipient)) {
        *error = QStringLiteral("the recipient \"%1\" is not a plain mail address").arg(message.recipient);
        return false;
    }
    if (!isPlainAddress(senderAddress)) {
        *error = QStringLiteral("the sender \"%1\" is not a plain mail address").arg(senderAddress);
        return false;
    }
    if (!isQuotable(senderName)) {
        *error = QStringLiteral("the sender's name \"%1\" cannot go into a mail header").arg(senderName);
        return false;
    }
    if (!isMediaType(message.contentType)) {
        *error = QStringLiteral("\"%1\" is not a content type such as text/html").arg(message.contentType);
        return false;
    }
    for (const MailAttachment &attachment : message.attachments) {
        if (!isQuotable(attachment.fileName)) {
            *error = QStringLiteral("the attachment name \"%1\" cannot go into a mail header")
                         .arg(attachment.fileName);
            return false;
        }
        if (!isMediaType(attachment.contentType)) {
            *error = QStringLiteral("\"%1\" is not a content type such as application/octet-stream")
                         .arg(attachment.contentType);
            return false;
        }
    }
    return true;
}

} // namespace

bool MimeMessage::build(const MailMessage &message, const QString &senderName, const QString &senderAddress,
                        const QDateTime &date, QByteArray *content, QString *error)
{
    if (!check(message, senderName, senderAddress, error))
        return false;
    const QByteArray senderDomain = senderAddress.section(QLatin1Char('@'), 1).toLatin1();
    QByteArray mail = "Date: " + date.toString(Qt::RFC2822Date).toLatin1() +
                      "\r\nFrom: " + quoted(senderName.toLatin1()) + " <" + senderAddress.toLatin1() +
                      ">\r\nTo: " + message.recipient.toLatin1() +
                      "\r\nSubject: " + EncodedWord::encode(message.subject) + "\r\nMessage-ID: <" +
                      QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + senderDomain +
                      ">\r\nMIME-Version: 1.0\r\n";
    if (message.attachments.isEmpty()) {
        *content = mail + bodyPart(message);
        return true;
    }
    const QByteArray boundary = newBoundary();
    mail += "Content-Type: multipart/mixed; boundary=" + quoted(boundary) + "\r\n\r\n";
    // The CRLF before each delimiter belongs to it, so every part keeps its own last line break.
    mail += "--" + boundary + "\r\n" + bodyPart(message) + "\r\n";
    for (const MailAttachment &attachment : message.attachments)
        mail += "--" + boundary + "\r\n" + attachmentPart(attachment) + "\r\n";
    *content = mail + "--" + boundary + "--\r\n";
    return true;
}

} // namespace xumexam
