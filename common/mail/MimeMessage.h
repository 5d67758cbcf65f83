#pragma once

#include "mail/MailTransport.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace xumexam {

// The bytes of one mail as SMTP carries it: the headers, the subject as encoded words, the body's
// lines (each ending in CRLF) in the mail's character set and quoted-printable, and, when there are
// attachments, a multipart/mixed mail with the body first and each attachment in base64.
class MimeMessage
{
public:
    // False with a message, and nothing built, when an address, a content type or a name cannot
    // go into a header as it is (which also keeps typed addresses from adding headers).
    static bool build(const MailMessage &message, const QString &senderName, const QString &senderAddress,
                      const QDateTime &date, QByteArray *content, QString *error);
};

} // namespace xumexam
