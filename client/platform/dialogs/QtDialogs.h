#pragma once

#include "dialogs/Dialogs.h"

#include <QList>
#include <QPointer>

class QMessageBox;

namespace xumexam {

// The boxes the user sees: modal over the active window, captioned with the application's title
// where the box itself has none.
class QtDialogs : public Dialogs
{
public:
    void showMessage(const QString &text) override;
    Answer messageDlg(const QString &text, Kind kind) override;
    QString inputBox(const QString &caption, const QString &prompt, const QString &preset) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value, bool masked) override;
    void closeOpenQuestions() override;

private:
    // Innermost last: a question asked under another one.
    QList<QPointer<QMessageBox>> m_questions;
};

} // namespace xumexam
