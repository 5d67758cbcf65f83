/*
 * Lays out small forms for a screen of 400 x 300 and checks which controls are reported as not
 * fitting. Those past the screen or cut by their panel count, while hidden ones and the contents
 * of a scroll area do not. offScreen takes the steps in the order needed: show, lay out, then ask
 * for the list.
 */
#include "forms/ScreenFit.h"

#include <functional>
#include <gtest/gtest.h>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

constexpr QSize kScreen(400, 300);

QStringList offScreen(QWidget &form)
{
    // Children of a form that was not shown yet are not visible either, and hidden controls are
    // left out of the check.
    form.show();
    ScreenFit::layOut(form, kScreen);
    return ScreenFit::offScreenControls(form, kScreen);
}

TEST(ScreenFitTest, AFormFitsWhenEveryShownControlLiesWholeInsideTheScreen)
{
    QWidget form;
    form.resize(kScreen);
    auto *layout = new QVBoxLayout(&form);
    layout->addWidget(new QPushButton(QStringLiteral("確 定")));
    // Whatever a scroll area holds is reached by scrolling.
    auto *scroll = new QScrollArea;
    auto *tall = new QLabel(QStringLiteral("長內容"));
    tall->setMinimumHeight(2000);
    scroll->setWidget(tall);
    layout->addWidget(scroll);
    // A hidden panel is not on the screen at all.
    auto *hidden = new QFrame(&form);
    // If counted, it would reach to 650 x 550, far past the screen.
    hidden->setGeometry(350, 250, 300, 300);
    new QPushButton(QStringLiteral("隱藏"), hidden);
    hidden->hide();
    EXPECT_EQ(offScreen(form), QStringList());
}

TEST(ScreenFitTest, ControlsPastTheScreenOrCutByTheirPanelAreNamed)
{
    struct Case
    {
        const char *name;
        std::function<void(QWidget &)> build;
        // The beginnings of the entries in their order, the form before its controls. Sizes that
        // depend on fonts and margins are cut short.
        QStringList expected;
    };
    const Case cases[] = {
        {"a row wider than the screen makes the form grow past it",
         [](QWidget &form) {
             // Three buttons of at least 180 need 540 plus margins, so the form's width starts
             // with a 5. The second still ends within 400, the third does not.
             auto *row = new QHBoxLayout(&form);
             for (int i = 0; i < 3; ++i) {
                 auto *button = new QPushButton(QStringLiteral("按鈕%1").arg(i));
                 button->setMinimumWidth(180);
                 row->addWidget(button);
             }
         },
         {QStringLiteral("FForm is 5"), QStringLiteral("按鈕2")}},
        {"a button placed beyond its panel's edge",
         [](QWidget &form) {
             auto *panel = new QFrame(&form);
             // The button ends at 150 + 80 = 230, past the panel's 200 though well on the screen.
             // It is reported in form coordinates: 10 + 150 = 160 and 10 + 60 = 70.
             panel->setGeometry(10, 10, 200, 100);
             (new QPushButton(QStringLiteral("離開"), panel))->setGeometry(150, 60, 80, 30);
         },
         {QStringLiteral("離開 (160, 70, 80 x 30)")}},
        {"a control below the screen's bottom",
         [](QWidget &form) {
             // The minimum keeps the form from shrinking to 300, and the button ends at 320 + 30 =
             // 350.
             form.setMinimumHeight(360);
             (new QPushButton(QStringLiteral("分數整併合計"), &form))->setGeometry(10, 320, 120, 30);
         },
         {QStringLiteral("FForm is 400 x 360"), QStringLiteral("分數整併合計 (10, 320, 120 x 30)")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        form.setObjectName(QStringLiteral("FForm"));
        form.resize(kScreen);
        c.build(form);
        const QStringList found = offScreen(form);
        ASSERT_EQ(found.size(), c.expected.size()) << found.join(", ").toStdString();
        for (int i = 0; i < found.size(); ++i)
            EXPECT_TRUE(found[i].startsWith(c.expected[i])) << found[i].toStdString();
    }
}

} // namespace
