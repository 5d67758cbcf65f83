/*
 * Computes panel rectangles from the arguments alone and keeps no state; the caller applies the
 * result. Lengths are pixels, and most positions are measured back from a right or bottom edge by
 * the panel's own size.
 */
#include "PictureGeometry.h"

namespace PictureGeometry {

namespace {

// The left edge that puts a panel of width on host's right edge.
int rightAligned(const QRect &host, int width)
{
    // Uses x + width because QRect::right() is one pixel less: a host at x 10, 600 wide, puts a
    // 400 wide panel at 210.
    return host.x() + host.width() - width;
}

} // namespace

QRect itemPanel()
{
    return QRect(660, 220, 360, 340);
}

QRect toggled(Panel panel, const QRect &current, const QRect &host)
{
    // The width alone tells the state, so menu sizes count too: 300 and 400 wide grow at the next
    // toggle, 600 and 800 shrink.
    const bool large = current.width() >= 500;
    if (panel == Panel::Item)
        return large ? QRect(660, 220, 360, 320) : QRect(1019 - 640, 1, 640, 480);
    const QSize size = large ? QSize(420, 350) : QSize(640, 480);
    return QRect(QPoint(host.width() - size.width(), current.y()), size);
}

QRect sized(Panel panel, const QRect &, const QSize &size, const QSize &screen)
{
    if (panel == Panel::Fill)
        return QRect(QPoint(0, 5), size);
    // On a 1024 wide screen a 400 wide panel starts at 619.
    return QRect(QPoint(screen.width() - size.width() - 5, 5), size);
}

QRect cornered(const QRect &current, Corner corner, const QSize &screen)
{
    const int left = corner == Corner::TopLeft || corner == Corner::BottomLeft
                         ? 10
                         : screen.width() - current.width() - 10;
    // Bottom corners keep 100 pixels free below the panel, the other edges 10: 360 x 340 at the
    // bottom right of 1024 x 768 lies at (654, 328).
    const int top = corner == Corner::TopLeft || corner == Corner::TopRight
                        ? 10
                        : screen.height() - current.height() - 100;
    return QRect(QPoint(left, top), current.size());
}

QRect besideOverview(const QRect &current, const QRect &overview)
{
    return QRect(QPoint(rightAligned(overview, current.width()), current.y()), current.size());
}

QRect overQuestionOverview(const QRect &overview)
{
    const QSize size(400, 300);
    return QRect(
        QPoint(rightAligned(overview, size.width()), overview.y() + overview.height() - size.height() - 10),
        size);
}

QRect besidePassage(const QRect &passage)
{
    const QSize size(400, 300);
    return QRect(QPoint(rightAligned(passage, size.width()), passage.y() + 290), size);
}

QRect specialCharacters(const QSize &panel, const QSize &screen)
{
    return QRect(QPoint(screen.width() - panel.width() - 10, screen.height() - panel.height() - 155), panel);
}

} // namespace PictureGeometry
