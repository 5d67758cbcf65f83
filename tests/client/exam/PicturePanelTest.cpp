/*
 * Drives a real PicturePanel on a page of 1024 by 768 and reads back its geometry, caption and
 * picture. A panel is given its host and the screen size first, then a geometry and a picture, and
 * is then moved by double-click, menu entry or toggleSize(). The expected rectangles follow from
 * the host's width and the screen size set in Page, so changing either there changes the numbers
 * in the tests.
 */
#include "PicturePanel.h"
#include "AccessibleNameCheck.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

using PictureGeometry::Panel;
using namespace xumexam::test;

namespace {

QImage picture(const QColor &colour)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Sends the event straight to the widget, so the panel has already changed its size when this
// returns and no event loop is needed.
void doubleClick(QWidget *widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A page with the overview box or passage the panel lies beside.
struct Page
{
    explicit Page(Panel kind) : panel(kind, &page)
    {
        page.resize(1024, 768);
        host.setGeometry(8, 40, 700, 560);
        panel.setHost(&host);
        panel.setScreenSize(QSize(1024, 768));
        // Qt holds back resize events for widgets that are not visible. With the page shown, a new
        // panel geometry reaches the image inside it at once, which the width check after a
        // double-click depends on.
        page.show();
    }

    // The order of these members matters: page is built before its children and destroyed after
    // them. The other way round, page would delete host and panel as its children although they
    // are members.
    QWidget page;
    QWidget host{&page};
    PicturePanel panel;
};

TEST(PicturePanelTest, TheItemPanelNamesItsPictureAndADoubleClickTogglesItsSize)
{
    Page page(Panel::Item);
    PicturePanel &panel = page.panel;
    EXPECT_EQ(panel.closeButton(), nullptr);
    panel.setGeometry(PictureGeometry::itemPanel());
    panel.showPicture(27, picture(Qt::red));
    EXPECT_FALSE(panel.isHidden());
    EXPECT_EQ(panel.caption(), QStringLiteral("圖片編號: 27"));
    EXPECT_EQ(panel.picture().pixelColor(0, 0), QColor(Qt::red));

    QLabel *image = panel.findChild<QLabel *>(QStringLiteral("Image"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->hasScaledContents());
    // The click goes to the image label, which covers the panel, and must still toggle the panel's
    // size. The panel starts 360 wide, under the limit of 500, so it grows first.
    doubleClick(image);
    EXPECT_EQ(panel.geometry(), QRect(379, 1, 640, 480));
    EXPECT_EQ(image->width(), panel.contentsRect().width()) << "the picture is stretched into the panel";
    doubleClick(image);
    // Shrinking gives a height of 320, not the 340 that itemPanel() started with.
    EXPECT_EQ(panel.geometry(), QRect(660, 220, 360, 320));

    // A null image means there is nothing to show: the panel hides and also drops picture 27, so
    // no old picture can come back under a new number.
    panel.showPicture(28, QImage());
    EXPECT_TRUE(panel.isHidden());
    EXPECT_TRUE(panel.picture().isNull());
    EXPECT_EQ(unnamedControls(page.page), QStringList());
}

TEST(PicturePanelTest, EveryMenuEntryMovesThePanel)
{
    // The size entries put the item and essay panels 5 from the right edge of the screen, 1024 - 5
    // - 400 = 619, and the fill-in panel at the left edge. The corner entries keep the panel's
    // size: right is 1024 - 10 - 360 = 654, and the lower ones leave 100 below, 768 - 100 - 340 =
    // 328.
    const struct
    {
        const char *entry;
        QRect item; // the essay panel goes where the item panel goes
        QRect fill;
    } cases[] = {
        {"400(W)*300(H)", QRect(619, 5, 400, 300), QRect(0, 5, 400, 300)},
        {"300(W)*400(H)", QRect(719, 5, 300, 400), QRect(0, 5, 300, 400)},
        {"800(W)*600(H)", QRect(219, 5, 800, 600), QRect(0, 5, 800, 600)},
        {"600(W)*800(H)", QRect(419, 5, 600, 800), QRect(0, 5, 600, 800)},
        {"左上角", QRect(10, 10, 360, 340), QRect(10, 10, 360, 340)},
        {"左下角", QRect(10, 328, 360, 340), QRect(10, 328, 360, 340)},
        {"右上角", QRect(654, 10, 360, 340), QRect(654, 10, 360, 340)},
        {"右下角", QRect(654, 328, 360, 340), QRect(654, 328, 360, 340)},
    };
    for (Panel kind : {Panel::Item, Panel::Essay, Panel::Fill}) {
        Page page(kind);
        QList<QAction *> entries;
        for (QAction *action : page.panel.menu()->actions()) {
            // Separators are actions too; leaving them out lets entry i line up with cases[i].
            if (!action->isSeparator())
                entries << action;
        }
        // Must stop the test on a mismatch, because the loop below indexes cases by the number of
        // entries.
        ASSERT_EQ(entries.size(), int(std::size(cases)));
        for (int i = 0; i < entries.size(); ++i) {
            const auto &c = cases[i];
            EXPECT_EQ(entries[i]->text(), QString::fromUtf8(c.entry));
            // Every entry starts from the same 360 by 340 panel. Without this the corner entries
            // would keep the 600 by 800 left by the last size entry.
            page.panel.setGeometry(PictureGeometry::itemPanel());
            entries[i]->trigger();
            EXPECT_EQ(page.panel.geometry(), kind == Panel::Fill ? c.fill : c.item)
                << c.entry << " on panel " << int(kind);
        }
    }
}

TEST(PicturePanelTest, TheCloseButtonHidesTheEssayAndFillInPanelsAndKeepsThePicture)
{
    for (Panel kind : {Panel::Essay, Panel::Fill}) {
        Page page(kind);
        PicturePanel &panel = page.panel;
        ASSERT_NE(panel.closeButton(), nullptr);
        EXPECT_EQ(panel.caption(), QStringLiteral("關 閉"));

        // Gives a panel 400 wide with its top at 330, so the toggle below enlarges it and keeps
        // that top.
        panel.setGeometry(PictureGeometry::besidePassage(page.host.geometry()));
        panel.showPicture(5, picture(Qt::blue));
        EXPECT_EQ(panel.closeButton()->text(), QStringLiteral("關閉 圖 5"));
        panel.toggleSize();
        EXPECT_EQ(panel.geometry(), QRect(60, 330, 640, 480)) << "left = the host's width - 640";

        // Closing hides the panel but leaves the picture in place, unlike showing a null image
        // further down, which clears both the picture and the number in the caption.
        panel.closeButton()->click();
        EXPECT_TRUE(panel.isHidden());
        EXPECT_EQ(panel.picture().pixelColor(0, 0), QColor(Qt::blue));
        EXPECT_EQ(unnamedControls(page.page), QStringList());

        panel.showPicture(6, QImage());
        EXPECT_TRUE(panel.isHidden());
        EXPECT_TRUE(panel.picture().isNull());
        EXPECT_EQ(panel.caption(), QStringLiteral("關 閉"));
    }
}

} // namespace
