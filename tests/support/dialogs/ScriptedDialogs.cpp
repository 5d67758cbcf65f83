/*
 * Stands in for the user: a test queues answers beforehand, and each question or input box takes
 * the next one through take(). Messages are recorded but use up no answer. Script errors go to the
 * failure handler, at the box for a missing or unsuitable answer and in the destructor for
 * leftovers, and the code under test carries on with the stopping answer.
 */
#include "dialogs/ScriptedDialogs.h"

namespace xumexam {

namespace {

QString boxText(const ScriptedDialogs::Shown &box)
{
    if (box.type == ScriptedDialogs::Input)
        return QStringLiteral("input box \"%1\" / \"%2\"").arg(box.caption, box.text);
    return QStringLiteral("Yes/No question \"%1\"").arg(box.text);
}

} // namespace

QString ScriptedDialogs::replyText(const Reply &reply)
{
    switch (reply.kind) {
    case Reply::Yes:
        return QStringLiteral("Yes");
    case Reply::No:
        return QStringLiteral("No");
    case Reply::Text:
        return QStringLiteral("text \"%1\"").arg(reply.text);
    case Reply::Cancel:
        break;
    }
    return QStringLiteral("Cancel");
}

ScriptedDialogs::ScriptedDialogs(FailureHandler onFailure)
    : m_onFailure(std::move(onFailure)), m_current(this)
{}

ScriptedDialogs::~ScriptedDialogs()
{
    QStringList unused;
    for (const Reply &reply : std::as_const(m_replies))
        unused << replyText(reply);
    // Called from a destructor, so the handler must not throw here: that would end the program.
    if (!unused.isEmpty())
        m_onFailure(
            QStringLiteral("scripted answers no box asked for: %1").arg(unused.join(QStringLiteral(", "))));
}

void ScriptedDialogs::answerYes()
{
    m_replies.enqueue({Reply::Yes, {}});
}

void ScriptedDialogs::answerNo()
{
    m_replies.enqueue({Reply::No, {}});
}

void ScriptedDialogs::answerText(const QString &text)
{
    m_replies.enqueue({Reply::Text, text});
}

void ScriptedDialogs::answerCancel()
{
    m_replies.enqueue({Reply::Cancel, {}});
}

QStringList ScriptedDialogs::texts() const
{
    QStringList texts;
    for (const Shown &box : m_shown)
        texts << box.text;
    return texts;
}

void ScriptedDialogs::showMessage(const QString &text)
{
    m_shown.append({Message, {}, text, false});
}

Dialogs::Answer ScriptedDialogs::messageDlg(const QString &text, Kind kind)
{
    // A question accepts only Yes or No; anything else take() has reported, and it counts as No.
    const std::optional<Reply> reply = take({Question, {}, text, false, kind}, false);
    return reply && reply->kind == Reply::Yes ? Yes : No;
}

QString ScriptedDialogs::inputBox(const QString &caption, const QString &prompt, const QString &preset)
{
    const std::optional<Reply> reply = take({Input, caption, prompt, false}, true);
    // Cancel gives the preset too, so the caller cannot tell it from a preset left unchanged.
    return reply && reply->kind == Reply::Text ? reply->text : preset;
}

bool ScriptedDialogs::inputQuery(const QString &caption, const QString &prompt, QString &value, bool masked)
{
    const std::optional<Reply> reply = take({Input, caption, prompt, masked}, true);
    // value keeps what the caller put in.
    if (!reply || reply->kind != Reply::Text)
        return false;
    value = reply->text;
    return true;
}

std::optional<ScriptedDialogs::Reply> ScriptedDialogs::take(const Shown &box, bool wantsText)
{
    // Recorded before any check, so shown() also lists the boxes that failed.
    m_shown.append(box);
    if (m_replies.isEmpty()) {
        m_onFailure(QStringLiteral("unexpected %1: no answer scripted").arg(boxText(box)));
        return std::nullopt;
    }
    const Reply reply = m_replies.dequeue();
    // Cancel counts as a text answer because it belongs to input boxes. With answerYes() queued,
    // inputBox() finds isText false but wantsText true, reports it and returns the preset. The Yes
    // is used up all the same, so the next box gets the answer after it.
    const bool isText = reply.kind == Reply::Text || reply.kind == Reply::Cancel;
    if (isText != wantsText) {
        m_onFailure(QStringLiteral("%1 got a %2 answer")
                        .arg(boxText(box), isText ? QLatin1String("text") : QLatin1String("Yes/No")));
        return std::nullopt;
    }
    return reply;
}

} // namespace xumexam
