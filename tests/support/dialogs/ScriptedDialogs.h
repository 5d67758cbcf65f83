#pragma once

#include "CurrentScope.h"
#include "dialogs/Dialogs.h"

#include <functional>
#include <optional>
#include <QQueue>
#include <QStringList>
#include <QVector>

namespace xumexam {

// The boxes of a test: questions and input boxes take the scripted answers in order, and every
// box shown is recorded. A box that finds no answer left, or an answer of the wrong kind, is
// reported to the failure handler (a test hands in one that fails the test) and gets the answer
// that stops (No, the preset, cancel); so do answers still unused when the script ends.
class ScriptedDialogs : public Dialogs
{
public:
    using FailureHandler = std::function<void(const QString &message)>;

    enum Type
    {
        Message,
        Question,
        Input
    };
    struct Shown
    {
        Type type = Message;
        QString caption;
        QString text; // the message, the question or the input prompt
        bool masked = false;
        Kind kind = Confirmation; // of a question
    };

    // Current while it lives; the dialogs current before come back afterwards.
    explicit ScriptedDialogs(FailureHandler onFailure);
    ~ScriptedDialogs() override;

    void answerYes();
    void answerNo();
    // Typed into the next input box, then OK.
    void answerText(const QString &text);
    void answerCancel();

    const QVector<Shown> &shown() const { return m_shown; }
    QStringList texts() const;

    void showMessage(const QString &text) override;
    Answer messageDlg(const QString &text, Kind kind) override;
    QString inputBox(const QString &caption, const QString &prompt, const QString &preset) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value, bool masked) override;

private:
    struct Reply
    {
        enum
        {
            Yes,
            No,
            Text,
            Cancel
        } kind;
        QString text;
    };

    static QString replyText(const Reply &reply);
    // The next reply when it suits the box; otherwise the failure is reported and nothing returned.
    std::optional<Reply> take(const Shown &box, bool wantsText);

    FailureHandler m_onFailure;
    QQueue<Reply> m_replies;
    QVector<Shown> m_shown;
    CurrentScope<Dialogs> m_current;
};

} // namespace xumexam
