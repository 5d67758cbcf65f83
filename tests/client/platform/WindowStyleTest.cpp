#include "forms/WindowStyle.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// Every form changes its style while its exec() runs (the consent form's "試務處理", the answer
// sheet, the hand-in): the change must leave the dialog shown and its run going.
TEST(WindowStyleTest, ARunningDialogStaysInItsRunWhenItsStyleChanges)
{
    const struct
    {
        const char *change;
        Qt::WindowFlags before;
        std::function<void(QDialog &)> apply;
        bool onTop;
    } cases[] = {
        {"taken off the top", Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint,
         [](QDialog &dialog) { WindowStyle::setStayOnTop(&dialog, false); }, false},
        {"put on top", Qt::Window, [](QDialog &dialog) { WindowStyle::setStayOnTop(&dialog, true); }, true},
        {"made an ordinary window", Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint,
         [](QDialog &dialog) {
             WindowStyle::setFlags(&dialog,
                                   Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        QDialog dialog(nullptr, c.before);
        bool running = false;
        QTimer::singleShot(0, &dialog, [&] {
            c.apply(dialog);
            // Only a run still going on gets to this.
            QTimer::singleShot(0, &dialog, [&] {
                running = dialog.isVisible();
                dialog.done(7);
            });
        });
        EXPECT_EQ(dialog.exec(), 7);
        EXPECT_TRUE(running);
        EXPECT_EQ(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
        ASSERT_NE(dialog.windowHandle(), nullptr);
        EXPECT_EQ(dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
    }
}

} // namespace
