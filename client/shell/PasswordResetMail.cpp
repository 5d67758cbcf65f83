/*
 * Builds the HTML notice with the new password as a list of body lines, from its arguments and the
 * system locale alone; it sends and stores nothing.
 */
#include "PasswordResetMail.h"

#include <QLocale>

using namespace xumexam;

// userName is escaped but newPassword is inserted as it is, which suits the digits PasswordReset
// draws; a password with < or & would need escaping too.
MailMessage PasswordResetMail::build(const QString &recipient, const QString &userName,
                                     const QString &newPassword, const QDateTime &sentAt)
{
    const QString rule = QStringLiteral("<br>==============================================</br>");
    MailMessage message;
    message.recipient = recipient;
    message.subject = QStringLiteral("澄嵐大電腦考試測驗系統--密碼通知");
    // The name comes from the user table and goes into HTML.
    message.bodyLines = {
        QStringLiteral("<Html>"),
        QStringLiteral("<p>  </p>"),
        QStringLiteral("<p>") + userName.toHtmlEscaped() + QStringLiteral(" 你好: </p>"),
        QStringLiteral("<p><b>你的新密碼為: <font  size=\"4\" color=\"red\">") + newPassword +
            QStringLiteral("</font></b></p>"),
        QStringLiteral("<br>並請即刻至電腦測驗系統更改為 8 字元以上之長密碼。</br>"),
        QStringLiteral("<p>並祝考試作業進行順利!</p>"),
        rule,
        QStringLiteral("<br>澄嵐大電腦考試測驗系統</br>"),
        QStringLiteral("<br>發送日期: ") + QLocale::system().toString(sentAt, QLocale::ShortFormat) +
            QStringLiteral("</br>"),
        rule,
        QStringLiteral("</Html>"),
    };
    return message;
}
