/*
 * Paints a picture of the requested size in layers from back to front: sky, hills, answer sheet,
 * tick, then the title and version text. Shapes and text areas are placed by fractions of the
 * size, so the composition scales with it, while pen widths, corner radii and line insets stay
 * fixed in pixels.
 */
#include "StartupArtwork.h"

#include "ClientVersion.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace xumexam {

QPixmap startupArtwork(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));

    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(0x2b, 0x6c, 0xb0));
    sky.setColorAt(1, QColor(0xa6, 0xca, 0xf0));
    // A new pixmap has undefined contents, so this fill has to cover the whole area before
    // anything else is drawn.
    painter.fillRect(area, sky);

    // Hills of the campus along the bottom.
    QPainterPath hills;
    hills.moveTo(0, area.height() * 0.78);
    hills.cubicTo(area.width() * 0.3, area.height() * 0.62, area.width() * 0.55, area.height() * 0.9,
                  area.width(), area.height() * 0.7);
    hills.lineTo(area.width(), area.height());
    hills.lineTo(0, area.height());
    painter.fillPath(hills, QColor(0x3f, 0x8f, 0x5a));

    // An answer sheet with a tick.
    const QRectF sheet(area.width() * 0.1, area.height() * 0.16, area.width() * 0.22, area.height() * 0.42);
    painter.setPen(QPen(QColor(0x1d, 0x3f, 0x66), 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(sheet, 4, 4);
    // Dividing by five puts four lines inside the sheet and none on its edges. At a picture height
    // of 311 the sheet is about 131 high and the lines are about 26 apart.
    for (int line = 1; line <= 4; ++line) {
        const qreal y = sheet.top() + sheet.height() * line / 5.0;
        painter.drawLine(QPointF(sheet.left() + 8, y), QPointF(sheet.right() - 8, y));
    }
    QPainterPath tick;
    tick.moveTo(sheet.left() + sheet.width() * 0.25, sheet.center().y());
    tick.lineTo(sheet.left() + sheet.width() * 0.45, sheet.bottom() - sheet.height() * 0.2);
    // The long stroke ends beyond the sheet's right edge by 15% of its width.
    tick.lineTo(sheet.right() + sheet.width() * 0.15, sheet.top() + sheet.height() * 0.1);
    painter.setPen(QPen(QColor(0xd9, 0x3b, 0x2b), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);

    QFont title;
    // A height of 311 gives a 31-pixel title and a 17-pixel subtitle; the floors of 12 and 10 keep
    // text readable in small pictures.
    title.setPixelSize(qMax(12, size.height() / 10));
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    const QRectF titleArea(area.width() * 0.36, area.height() * 0.18, area.width() * 0.6,
                           area.height() * 0.22);
    painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("澄嵐電腦測驗系統"));
    QFont subtitle = title;
    subtitle.setBold(false);
    subtitle.setPixelSize(qMax(10, size.height() / 18));
    painter.setFont(subtitle);
    painter.drawText(titleArea.translated(0, titleArea.height()), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("XUMEXAM ") + ClientVersion);
    return pixmap;
}

} // namespace xumexam
