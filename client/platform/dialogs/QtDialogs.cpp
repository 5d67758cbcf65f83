/*
 * Shows messages, yes-or-no questions and text prompts as modal Qt boxes, each blocking its caller
 * until it closes. A question stays listed in m_questions while its event loop runs, so code
 * called from that loop can have closeOpenQuestions answer it with No. Both text prompts share one
 * helper that tells a cancelled dialog from an empty answer.
 */
#include "dialogs/QtDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace xumexam {

namespace {

QMessageBox::Icon iconOf(Dialogs::Kind kind)
{
    switch (kind) {
    case Dialogs::Information:
        return QMessageBox::Information;
    case Dialogs::Warning:
        return QMessageBox::Warning;
    case Dialogs::Error:
        return QMessageBox::Critical;
    case Dialogs::Confirmation:
        // Falls to the question mark below, which also serves a value outside the enum.
        break;
    }
    return QMessageBox::Question;
}

// Empty when cancelled.
std::optional<QString> askText(const QString &caption, const QString &prompt, const QString &preset,
                               bool masked)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(preset);
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace

void QtDialogs::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

Dialogs::Answer QtDialogs::messageDlg(const QString &text, Kind kind)
{
    QMessageBox box(iconOf(kind), QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    // The box lives on this stack frame, so it is listed just for the time exec() runs.
    m_questions.append(&box);
    const int answer = box.exec();
    m_questions.removeAll(&box);
    return answer == QMessageBox::Yes ? Yes : No;
}

void QtDialogs::closeOpenQuestions()
{
    for (const QPointer<QMessageBox> &box : std::as_const(m_questions)) {
        // done() ends the box's loop, but messageDlg takes its entry out after exec() returns, so
        // the list does not change during this walk.
        if (box)
            box->done(QMessageBox::No);
    }
}

QString QtDialogs::inputBox(const QString &caption, const QString &prompt, const QString &preset)
{
    // Cancelling gives preset back; accepting an emptied field gives an empty text.
    return askText(caption, prompt, preset, false).value_or(preset);
}

bool QtDialogs::inputQuery(const QString &caption, const QString &prompt, QString &value, bool masked)
{
    const std::optional<QString> answer = askText(caption, prompt, value, masked);
    if (!answer)
        return false;
    value = *answer;
    return true;
}

} // namespace xumexam
