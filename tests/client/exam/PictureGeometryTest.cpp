/*
 * Checks the rectangle arithmetic behind the picture panels with plain QRect values and no widget.
 * One table covers the double-click toggle, the other test covers the fixed placements, so a
 * failure here points at the numbers and not at the panel that uses them.
 */
#include "PictureGeometry.h"

#include <gtest/gtest.h>

using namespace PictureGeometry;

namespace {

TEST(PictureGeometryTest, ADoubleClickTogglesBetweenTheSmallAndTheLargeSize)
{
    // Essay and fill-in panels take left = overview width - new width, such as 700 - 640 = 60 or
    // 700 - 420 = 280, and keep their top. The overview's own left of 20 is not added.
    const QRect overview(20, 30, 700, 500);
    const struct
    {
        const char *what;
        Panel panel;
        QRect current;
        QRect toggled;
    } cases[] = {
        {"item, small", Panel::Item, QRect(660, 220, 360, 340), QRect(379, 1, 640, 480)},
        {"item, large", Panel::Item, QRect(379, 1, 640, 480), QRect(660, 220, 360, 320)},
        {"item, 500 wide counts as large", Panel::Item, QRect(0, 0, 500, 300), QRect(660, 220, 360, 320)},
        {"essay, small", Panel::Essay, QRect(300, 40, 400, 300), QRect(60, 40, 640, 480)},
        {"essay, large", Panel::Essay, QRect(60, 40, 640, 480), QRect(280, 40, 420, 350)},
        {"fill-in, 499 wide counts as small", Panel::Fill, QRect(0, 330, 499, 300), QRect(60, 330, 640, 480)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toggled(c.panel, c.current, overview), c.toggled) << c.what;
}

TEST(PictureGeometryTest, PanelsArePlacedAgainstTheirBoxAndTheScreen)
{
    // Here the box's left does count: 20 + 600 - 420 = 200 and 20 + 600 - 400 = 220.
    const QRect overview(20, 30, 600, 500);
    EXPECT_EQ(itemPanel(), QRect(660, 220, 360, 340));
    EXPECT_EQ(besideOverview(QRect(0, 50, 420, 350), overview), QRect(200, 50, 420, 350));
    EXPECT_EQ(overQuestionOverview(overview), QRect(220, 220, 400, 300));
    EXPECT_EQ(besidePassage(QRect(8, 40, 980, 560)), QRect(588, 330, 400, 300));
    EXPECT_EQ(specialCharacters(QSize(300, 200), QSize(1024, 768)), QRect(714, 413, 300, 200));
}

} // namespace
