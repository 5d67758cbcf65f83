#pragma once

#include "forms/ScreenFit.h"

#include <gtest/gtest.h>
#include <QWidget>

namespace xumexam::test {

// The form laid out on a screen of that size; every control the screen cannot show whole fails
// the test, under the name of the form's state.
inline void expectFitsScreen(QWidget &form, QSize screen, const char *state)
{
    ScreenFit::layOut(form, screen);
    const QStringList offScreen = ScreenFit::offScreenControls(form, screen);
    EXPECT_TRUE(offScreen.isEmpty()) << state << ": " << offScreen.join(QStringLiteral(", ")).toStdString();
}

} // namespace xumexam::test
