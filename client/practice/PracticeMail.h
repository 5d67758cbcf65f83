#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

#include <functional>

// The mail of a checked paper, sent by the server with the paper attached to the student's
// stored address, or to one typed for it when the student has none.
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

    explicit PracticeMail(UseCaseContext context) : m_context(context) {}

    static const QString AddressPreset;

    // The saved paper of CM1.UserID: the PDF when there is one, else the rich text.
    QString attachmentPath() const;
    Result send(const AskAddress &askAddress);

private:
    UseCaseContext m_context;
};
