#pragma once

#include <QString>

namespace xumexam {

// Every message box, Yes/No question and input box of the program goes through here, so a test
// can answer them in place of a user. The program installs the Qt boxes at start-up.
class Dialogs
{
public:
    enum Answer
    {
        Yes,
        No
    };
    // The icon of a Yes/No question.
    enum Kind
    {
        Information,
        Confirmation,
        Warning,
        Error
    };

    virtual ~Dialogs();

    static Dialogs &current();
    // Not owned; nullptr takes the installed one away again. Returns the one installed before.
    static Dialogs *setCurrent(Dialogs *dialogs);

    // A plain box with one OK button.
    virtual void showMessage(const QString &text) = 0;
    // Closing the box counts as No.
    virtual Answer messageDlg(const QString &text, Kind kind) = 0;
    // The typed text; the preset when cancelled.
    virtual QString inputBox(const QString &caption, const QString &prompt, const QString &preset) = 0;
    // False when cancelled, value then unchanged; masked shows "*" for each character typed.
    virtual bool inputQuery(const QString &caption, const QString &prompt, QString &value, bool masked) = 0;
    // Yes/No questions still open (a timer's handler runs under them) close as answered No.
    virtual void closeOpenQuestions() {}
};

// The system's names for the installed boxes.
void ShowMessage(const QString &text);
Dialogs::Answer MessageDlg(const QString &text, Dialogs::Kind kind = Dialogs::Confirmation);
QString InputBox(const QString &caption, const QString &prompt, const QString &preset);
bool InputQuery(const QString &caption, const QString &prompt, QString &value, bool masked = false);
void CloseOpenQuestions();
// A plain box when there is text to show: what a use case answers without a message shows nothing.
void ShowMessageIfAny(const QString &text);

} // namespace xumexam
