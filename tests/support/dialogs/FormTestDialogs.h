#pragma once

#include "dialogs/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace xumexam {

// The boxes of a form test: a box the script does not answer fails the test, and a form closing
// is never the program's last window.
class FormTestDialogs : public ScriptedDialogs
{
public:
    FormTestDialogs()
        : ScriptedDialogs([](const QString &message) { ADD_FAILURE() << message.toStdString(); })
    {
        QApplication::setQuitOnLastWindowClosed(false);
    }
    ~FormTestDialogs() override { QApplication::setQuitOnLastWindowClosed(true); }
};

} // namespace xumexam
