#pragma once

#include "mail/MailTransport.h"
#include "Outcome.h"
#include "UseCaseContext.h"

#include <functional>
#include <QDateTime>

// The mail of a checked paper: an HTML body with the lines below and the paper attached, to the
// student's address or one typed for it.
class PracticeMail
{
public:
    enum Step
    {
        NotSent, // no address given: nothing to tell
        Sent,    // "考卷已成功 Email 送出!": the practice form closes
        Failed,  // "系統發送Email通知出現錯誤!"
    };
    using Result = Outcome<Step>;
    // Asks for an address: the typed text, or the preset when the user leaves it.
    using AskAddress =
        std::function<QString(const QString &caption, const QString &prompt, const QString &preset)>;

    PracticeMail(UseCaseContext context, xumexam::MailTransport &transport)
        : m_context(context), m_transport(transport)
    {}

    static const QString AddressPreset;

    static xumexam::MailMessage build(const QString &recipient, const QString &userName,
                                      const QString &course, const QString &type, const QDateTime &sentAt);
    // The saved paper of CM1.UserID: the PDF when there is one, else the rich text.
    QString attachmentPath() const;
    Result send(const AskAddress &askAddress);

private:
    UseCaseContext m_context;
    xumexam::MailTransport &m_transport;
};
