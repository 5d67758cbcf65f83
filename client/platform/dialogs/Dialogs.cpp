#include "dialogs/Dialogs.h"

#include <QtGlobal>
#include <utility>

namespace xumexam {

namespace {

Dialogs *installedDialogs = nullptr;

} // namespace

Dialogs::~Dialogs() = default;

Dialogs &Dialogs::current()
{
    if (!installedDialogs)
        qFatal("No dialogs installed: the program installs the Qt boxes at start-up, tests scripted ones.");
    return *installedDialogs;
}

Dialogs *Dialogs::setCurrent(Dialogs *dialogs)
{
    return std::exchange(installedDialogs, dialogs);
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

void ShowMessageIfAny(const QString &text)
{
    if (!text.isEmpty())
        ShowMessage(text);
}

} // namespace xumexam
