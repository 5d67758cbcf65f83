/*
 * Checks the panel that shows media in a browser laid over the exam form. The fixture swaps the
 * browser factory for one that records loads and stops, so nothing is fetched. The tests open
 * addresses, click the panel's own buttons by caption, and compare its geometry and visibility
 * with what the browser was told.
 */
#include "MediaPanel.h"
#include "AccessibleNameCheck.h"
#include "FakeWebView.h"

#include <gtest/gtest.h>
#include <QPushButton>

using namespace xumexam::test;

namespace {

// The media panel on a form of the screen's size, with a browser that records what it was told
// and is busy when the test says so.
class MediaPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.resize(1024, 768);
        panel.setScreenSize(QSize(1024, 768));
    }

    const QUrl video{QStringLiteral("http://media.example.edu:81/V15.mp4")};
    FakeBrowser browser;
    FakeBrowserScope fakeBrowsers{browser};
    QWidget form;
    // The order of these members matters. They are destroyed in reverse: the panel goes before its
    // parent form, and the recorder outlives the browsers that hold a reference to it.
    MediaPanel panel{&form};
};

TEST_F(MediaPanelTest, TheBrowserIsMadeOnlyWhenTheFirstAddressOpens)
{
    // Leaving before anything was opened must neither fail nor create a browser.
    panel.leave();
    EXPECT_EQ(browser.made, 0);
    EXPECT_EQ(panel.view(), nullptr);
    EXPECT_TRUE(panel.isHidden());

    panel.open(video, 120);
    EXPECT_EQ(browser.made, 1);
    EXPECT_EQ(browser.loads, QStringList({video.toString()}));
    EXPECT_EQ(panel.address(), video);
    EXPECT_FALSE(panel.isHidden());
    // The second argument of open sets the top edge; the left edge and the size are fixed for this
    // screen.
    EXPECT_EQ(panel.geometry(), QRect(232, 120, 480, 320));
    EXPECT_EQ(panel.view()->widget()->parentWidget(), &panel);
    EXPECT_EQ(unnamedControls(form), QStringList());

    panel.open(QUrl(QStringLiteral("https://www.example.edu/")), 200);
    EXPECT_EQ(browser.made, 1) << "one browser for the life of the panel";
    EXPECT_EQ(panel.geometry(), QRect(232, 200, 480, 320));
}

TEST_F(MediaPanelTest, EachButtonPlacesThePanel)
{
    const struct
    {
        const char *caption;
        QRect geometry;
        // Buttons marked false must leave the panel where it is until the browser has finished.
        bool whileBusy; // the button works while the browser is loading
    } cases[] = {
        {"1024x768", QRect(0, 0, 1024, 768), true},    {"800x640", QRect(112, 120, 800, 600), false},
        {"480x320", QRect(232, 120, 480, 320), false}, {"最小化", QRect(5, 5, 390, 45), false},
        {"左上", QRect(5, 5, 480, 320), true},         {" 右上", QRect(539, 5, 480, 320), true},
    };
    panel.open(video, 120);
    for (bool busy : {false, true}) {
        browser.busy = busy;
        for (const auto &c : cases) {
            // No button leads to this rectangle, so an ignored click can be told from one that
            // placed the panel.
            const QRect before(100, 100, 480, 320);
            panel.setGeometry(before);
            QPushButton *button = panel.button(QString::fromUtf8(c.caption));
            ASSERT_NE(button, nullptr) << c.caption;
            button->click();
            // The top right corner follows from the screen width: 1024 - 480 - 5 = 539. The button
            // captioned 800x640 gives a height of 600.
            EXPECT_EQ(panel.geometry(), busy && !c.whileBusy ? before : c.geometry)
                << c.caption << (busy ? " while busy" : "");
        }
    }
    EXPECT_FALSE(panel.isHidden());
}

TEST_F(MediaPanelTest, LeavingStopsTheBrowserBlanksItAndHidesThePanel)
{
    panel.open(video, 120);
    // Leaving has to work in the middle of a load.
    browser.busy = true;
    panel.button(QStringLiteral("離開"))->click();
    EXPECT_EQ(browser.stops, 1);
    // Stopping alone would keep the page, so a blank one is loaded last.
    EXPECT_EQ(browser.loads.last(), QStringLiteral("about:blank"));
    EXPECT_TRUE(panel.isHidden());
    EXPECT_TRUE(panel.address().isEmpty());
}

} // namespace
