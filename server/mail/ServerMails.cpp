/*
 * Builds the server's two mails as plain values: both builders fill a new MailMessage from their
 * arguments and return it, keep nothing between calls and send nothing themselves. Their bodies
 * are HTML held as a list of lines, and the sending time comes from the caller, so the date in the
 * text follows the caller's clock. A separate check tells whether an address text can be mailed to
 * at all, so callers can ask it before building anything.
 */
#include "ServerMails.h"

#include <QLocale>

namespace xumexam::ServerMails {

MailMessage newPassword(const QString &recipient, const QString &userName, const QString &password,
                        const QDateTime &sentAt)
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
        QStringLiteral("<p><b>你的新密碼為: <font  size=\"4\" color=\"red\">") + password +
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

MailMessage practicePaper(const QString &recipient, const QString &userName, const QString &course,
                          const QString &type, const QDateTime &sentAt)
{
    const QString rule = QString(45, QLatin1Char('='));
    // Names and course labels come from the data and typed keywords: escaped into the HTML.
    const QStringList lines = {
        QStringLiteral("  "),
        userName + QStringLiteral(" 同學你好: "),
        QStringLiteral("  "),
        QStringLiteral("附件為你的 ") + course + QStringLiteral("-") + type +
            QStringLiteral(" 國考練習考試核對試卷電子檔，請查收!"),
        QStringLiteral("並祝考試順利!"),
        QStringLiteral("  "),
        rule,
        QStringLiteral("澄嵐大電腦測驗系統"),
        QStringLiteral("發送日期: ") + sentAt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
        rule,
    };
    MailMessage message;
    message.recipient = recipient;
    message.subject = QStringLiteral("電腦國考練習測驗核對通知 (") + course + QStringLiteral("-") + type +
                      QStringLiteral(")");
    message.contentType = QStringLiteral("text/html");
    message.bodyLines << QStringLiteral("<html><body>");
    // Escaping happens here, over whole lines, so the lines above must stay plain text: a course
    // "A<B" arrives as "A&lt;B", and a tag written into one of them would be shown as text.
    for (const QString &line : lines)
        message.bodyLines << line.toHtmlEscaped() + QStringLiteral("<br>");
    message.bodyLines << QStringLiteral("</body></html>");
    return message;
}

bool isMissingAddress(const QString &address)
{
    // The whole trimmed text is compared, so " No " counts as missing while "nobody@host" does
    // not.
    const QString trimmed = address.trimmed();
    return trimmed.isEmpty() || trimmed.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0 ||
           trimmed == QStringLiteral("無");
}

} // namespace xumexam::ServerMails
