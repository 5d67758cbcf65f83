#include "PicturePanel.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

PicturePanel::PicturePanel(PictureGeometry::Panel kind, QWidget *parent)
    : QFrame(parent), m_kind(kind), m_image(new QLabel(this)), m_menu(new QMenu(this))
{
    hide();
}

void PicturePanel::showPicture(int, const QImage &picture)
{
    m_picture = picture;
    show();
}

void PicturePanel::clearPicture()
{
    m_picture = QImage();
    hide();
}

QString PicturePanel::caption() const
{
    return {};
}

void PicturePanel::toggleSize() {}

void PicturePanel::chooseMenuEntry(const QString &) {}

void PicturePanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QFrame::mouseDoubleClickEvent(event);
}

void PicturePanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
}
