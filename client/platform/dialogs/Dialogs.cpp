/*
 * Forwards the free functions to whichever Dialogs is installed, looked up again on each call, so
 * a swap through setCurrent takes effect from the next box. With none installed the lookup ends
 * the program through qFatal.
 */
#include "dialogs/Dialogs.h"

#include "CurrentInstance.h"

namespace xumexam {

Dialogs::~Dialogs() = default;

Dialogs &Dialogs::current()
{
    return CurrentInstance<Dialogs>::required(
        "No dialogs installed: the program installs the Qt boxes at start-up, tests scripted ones.");
}

Dialogs *Dialogs::setCurrent(Dialogs *dialogs)
{
    return CurrentInstance<Dialogs>::install(dialogs);
}

void ShowMessage(const QString &text)
{
    Dialogs::current().showMessage(text);
}

Dialogs::Answer MessageDlg(const QString &text, Dialogs::Kind kind)
{
    return Dialogs::current().messageDlg(text, kind);
}

QString InputBox(const QString &caption, const QString &prompt, const QString &preset)
{
    return Dialogs::current().inputBox(caption, prompt, preset);
}

bool InputQuery(const QString &caption, const QString &prompt, QString &value, bool masked)
{
    return Dialogs::current().inputQuery(caption, prompt, value, masked);
}

void CloseOpenQuestions()
{
    Dialogs::current().closeOpenQuestions();
}

void ShowMessageIfAny(const QString &text)
{
    // Empty text returns before the lookup, so this case opens no box and works even with no
    // Dialogs installed.
    if (!text.isEmpty())
        ShowMessage(text);
}

} // namespace xumexam
