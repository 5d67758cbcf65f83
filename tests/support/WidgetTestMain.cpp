#include "text/QtChineseTexts.h"
#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char **argv)
{
    // Forms are driven without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The forms speak as they do in the program, Qt's own boxes and dialogs included.
    xumexam::installQtChineseTexts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
