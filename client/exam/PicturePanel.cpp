/*
 * Shows one picture under a title strip and lets the user resize or move the panel. The kind given
 * at construction decides whether the strip is m_caption or m_close; the other pointer stays null,
 * and the methods branch on that. showPicture() and clearPicture() change picture, title and
 * visibility together. Double-clicks and menu entries only set a geometry from PictureGeometry,
 * and the resize event then lays out strip and image again.
 */
#include "PicturePanel.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace {

using PictureGeometry::Corner;

const int kTitleHeight = 24;

// The entry text is both the menu label and the key chooseMenuEntry() searches by, so a text must
// occur only once across the two tables.
const struct
{
    const char *entry;
    QSize size;
} kSizes[] = {{"400(W)*300(H)", {400, 300}},
              {"300(W)*400(H)", {300, 400}},
              {"800(W)*600(H)", {800, 600}},
              {"600(W)*800(H)", {600, 800}}};

const struct
{
    const char *entry;
    Corner corner;
} kCorners[] = {{"左上角", Corner::TopLeft},
                {"左下角", Corner::BottomLeft},
                {"右上角", Corner::TopRight},
                {"右下角", Corner::BottomRight}};

} // namespace

PicturePanel::PicturePanel(PictureGeometry::Panel kind, QWidget *parent)
    : QFrame(parent), m_kind(kind), m_image(new QLabel(this)), m_menu(new QMenu(this))
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    m_image->setObjectName(QStringLiteral("Image"));
    // The pixmap fills the label whatever its proportions, so the aspect ratio is not kept.
    m_image->setScaledContents(true);
    if (kind == PictureGeometry::Panel::Item) {
        m_caption = new QLabel(this);
        m_caption->setAlignment(Qt::AlignCenter);
    } else {
        m_close = new QPushButton(this);
        m_close->setObjectName(QStringLiteral("CloseButton"));
        setCloseCaption(QStringLiteral("關 閉"));
        // Hiding keeps the picture: the next double-click on the same number shows it again.
        connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    }
    for (const auto &size : kSizes)
        m_menu->addAction(QString::fromUtf8(size.entry));
    m_menu->addSeparator();
    for (const auto &corner : kCorners)
        m_menu->addAction(QString::fromUtf8(corner.entry));
    connect(m_menu, &QMenu::triggered, this, [this](QAction *action) { chooseMenuEntry(action->text()); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(mapToGlobal(at)); });
    // An explicit hide() keeps the panel hidden when its parent is shown, until showPicture()
    // shows it.
    hide();
}

// Needs a panel with a close button, as m_close is used unchecked. The accessible name follows the
// text, so a screen reader announces the same picture number.
void PicturePanel::setCloseCaption(const QString &caption)
{
    m_close->setText(caption);
    m_close->setAccessibleName(caption);
}

void PicturePanel::showPicture(int id, const QImage &picture)
{
    // A null picture clears the panel, so the previous picture is not left standing under a new
    // request.
    if (picture.isNull()) {
        clearPicture();
        return;
    }
    m_picture = picture;
    m_image->setPixmap(QPixmap::fromImage(picture));
    const QString number = QString::number(id);
    if (m_caption)
        m_caption->setText(QStringLiteral("圖片編號: ") + number);
    else
        setCloseCaption(QStringLiteral("關閉 圖 ") + number);
    show();
    raise();
}

void PicturePanel::clearPicture()
{
    m_picture = QImage();
    m_image->clear();
    if (m_close)
        setCloseCaption(QStringLiteral("關 閉"));
    hide();
}

QString PicturePanel::caption() const
{
    return m_caption ? m_caption->text() : m_close->text();
}

void PicturePanel::toggleSize()
{
    // The item panel ignores the host, so an empty rectangle will do for it. The other kinds take
    // their left edge from the host's width and need setHost() first.
    setGeometry(PictureGeometry::toggled(m_kind, geometry(), m_host ? m_host->geometry() : QRect()));
}

void PicturePanel::chooseMenuEntry(const QString &entry)
{
    // A text found in neither table leaves the geometry as it is.
    for (const auto &size : kSizes) {
        if (entry == QString::fromUtf8(size.entry))
            setGeometry(PictureGeometry::sized(m_kind, geometry(), size.size, m_screen));
    }
    for (const auto &corner : kCorners) {
        if (entry == QString::fromUtf8(corner.entry))
            setGeometry(PictureGeometry::cornered(geometry(), corner.corner, m_screen));
    }
}

void PicturePanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Both the event position and the label's geometry are in panel coordinates; a double-click on
    // the title strip falls outside and does not toggle.
    if (m_image->geometry().contains(event->position().toPoint()))
        toggleSize();
    QFrame::mouseDoubleClickEvent(event);
}

void PicturePanel::resizeEvent(QResizeEvent *event)
{
    // The caption or close button across the top, the picture stretched into the rest.
    QWidget *title = m_caption ? static_cast<QWidget *>(m_caption) : m_close;
    // The frame is left out: at 360 x 340 with a one-pixel frame the inside is 358 x 338, and the
    // image gets 358 x 314 below the strip.
    const QRect inside = contentsRect();
    title->setGeometry(inside.x(), inside.y(), inside.width(), kTitleHeight);
    m_image->setGeometry(inside.adjusted(0, kTitleHeight, 0, 0));
    QFrame::resizeEvent(event);
}
