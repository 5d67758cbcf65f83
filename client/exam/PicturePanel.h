#pragma once

#include "PictureGeometry.h"

#include <QFrame>
#include <QImage>

class QLabel;
class QMenu;
class QPushButton;

// A picture panel of the exam paper: the picture stretched into it, its caption (the item
// panel: "圖片編號: " + id) or its close button (essay and fill-in panels: "關閉 圖 " + id, or
// "關 閉" without a picture), double-click toggling its size, and the context menu of sizes
// ("400(W)*300(H)", "300(W)*400(H)", "800(W)*600(H)", "600(W)*800(H)") and corners ("左上角",
// "左下角", "右上角", "右下角"). Hiding the panel keeps its picture.
class PicturePanel : public QFrame
{
    Q_OBJECT
public:
    // host: the essay overview box or the passage whose width the double-click uses; none for
    // the item panel. The screen size is the form's.
    PicturePanel(PictureGeometry::Panel kind, QWidget *parent);

    PictureGeometry::Panel kind() const { return m_kind; }
    void setHost(QWidget *host) { m_host = host; }
    void setScreenSize(const QSize &screen) { m_screen = screen; }

    // Shows picture as the picture of id.
    void showPicture(int id, const QImage &picture);
    // No picture: cleared, hidden, the close button reads "關 閉".
    void clearPicture();
    QImage picture() const { return m_picture; }
    QString caption() const;

    // The double-click and the menu entries, by their texts.
    void toggleSize();
    void chooseMenuEntry(const QString &entry);
    QMenu *menu() const { return m_menu; }
    QPushButton *closeButton() const { return m_close; }

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setCloseCaption(const QString &caption);

    PictureGeometry::Panel m_kind;
    QWidget *m_host = nullptr;
    QSize m_screen{1024, 768};
    QImage m_picture;
    QLabel *m_image;
    QLabel *m_caption = nullptr;
    QPushButton *m_close = nullptr;
    QMenu *m_menu;
};
