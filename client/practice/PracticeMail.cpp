/*
 * Mails the saved checked paper to the student. send() settles the recipient first, then finds and
 * reads the paper, lets build() make the HTML message, and hands it to the transport. A typed
 * address is kept in the module's UserEmail, so a later send finds it there and does not ask
 * again. A missing paper, an unreadable one and a refused sending all end in the same Failed text.
 */
#include "PracticeMail.h"

#include "CheckedPracticePaper.h"
#include "ClientModuleUnit1.h"
#include "PracticeFiles.h"
#include "settings/Settings.h"
#include "text/Trim.h"
#include "workstation/Workstation.h"

#include <QFile>
#include <QFileInfo>

using namespace xumexam;

const QString PracticeMail::AddressPreset = QStringLiteral("YourEmailAddress");

MailMessage PracticeMail::build(const QString &recipient, const QString &userName, const QString &course,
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
        QStringLiteral("發送日期: ") + CheckedPracticePaper::momentText(sentAt),
        rule,
    };
    MailMessage message;
    message.recipient = recipient;
    // The subject is no HTML, so course and type go in unescaped here.
    message.subject = QStringLiteral("電腦國考練習測驗核對通知 (") + course + QStringLiteral("-") + type +
                      QStringLiteral(")");
    message.contentType = QStringLiteral("text/html");
    message.bodyLines << QStringLiteral("<html><body>");
    // Escaping happens at this one place, after the lines are put together and before the break
    // tag is added, so a sign such as "<" in a name shows as text. A line added to the list is
    // covered without further work.
    for (const QString &line : lines)
        message.bodyLines << line.toHtmlEscaped() + QStringLiteral("<br>");
    message.bodyLines << QStringLiteral("</body></html>");
    return message;
}

QString PracticeMail::attachmentPath() const
{
    const WorkingFolder folder = m_context.settings.workingFolder();
    // false stands for the PDF, which therefore wins when both files exist.
    for (const bool richText : {false, true}) {
        const QString path = folder.filePath(PracticeFiles::checkedPaper(m_context.module.UserID, richText));
        if (!path.isEmpty() && QFileInfo::exists(path))
            return path;
    }
    return {};
}

PracticeMail::Result PracticeMail::send(const AskAddress &askAddress)
{
    TCM1 &module = m_context.module;
    QString recipient = module.UserEmail;
    if (recipient.isEmpty()) {
        do {
            recipient =
                askAddress(QStringLiteral("Input Email"), QStringLiteral("請輸入有效的Email"), AddressPreset);
            // The untouched preset ends the sending without a message. The preset with blanks
            // around it is not taken as an address either, but makes the loop ask again.
            if (recipient == AddressPreset)
                return {NotSent, {}};
        } while (Trim(recipient) == AddressPreset);
        recipient = Trim(recipient);
        // Stored before the sending, so the address is kept even if the mail then fails.
        module.UserEmail = recipient;
    }
    const Result failed{Failed, QStringLiteral("系統發送Email通知出現錯誤!")};
    const QString path = attachmentPath();
    QFile paper(path);
    if (path.isEmpty() || !paper.open(QIODevice::ReadOnly))
        return failed;
    MailMessage message = build(recipient, module.UserName, module.ExamCourse, module.ExamType,
                                m_context.workstation.currentDateTime());
    // Only the bare file name goes into the mail, not the local folder; the content is read whole
    // into memory.
    message.attachments << MailAttachment{QFileInfo(path).fileName(),
                                          QStringLiteral("application/octet-stream"), paper.readAll()};
    QString error;
    if (!m_transport.send(message, &error))
        return failed;
    return {Sent, QStringLiteral("考卷已成功 Email 送出!")};
}
