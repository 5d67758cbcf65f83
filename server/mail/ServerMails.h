#pragma once

#include "mail/MailTransport.h"

#include <QDateTime>

namespace xumexam {

// The mails the server sends for a session, each built anew so that it holds only its own lines.
namespace ServerMails {

// The password the reset drew, to the user it belongs to.
MailMessage newPassword(const QString &recipient, const QString &userName, const QString &password,
                        const QDateTime &sentAt);
// A checked practice paper, attached by the caller.
MailMessage practicePaper(const QString &recipient, const QString &userName, const QString &course,
                          const QString &type, const QDateTime &sentAt);
// "no", "無" and an empty text stand for no address.
bool isMissingAddress(const QString &address);

} // namespace ServerMails

} // namespace xumexam
