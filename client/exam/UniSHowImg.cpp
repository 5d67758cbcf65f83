/*
 * Shows one picture, taken with its caption from m_viewer whenever FormActivate runs. A
 * double-click on the label goes through the event filter to close(), which QDialog turns into
 * done(), as it does for Escape. There the viewer is closed too.
 */
#include "UniSHowImg.h"

#include "dialogs/Dialogs.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

using namespace xumexam;

TFShowImg::TFShowImg(QWidget *parent)
    : ActivatedDialog(parent), Image1(new QLabel(this)), m_viewer(UseCaseContext::current())
{
    setObjectName(QStringLiteral("FShowImg"));
    setWindowTitle(QStringLiteral("圖片檢視"));
    resize(570, 493);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    // Without this the label's minimum would follow the pixmap, and the window could not shrink
    // below the picture's size.
    Image1->setMinimumSize(1, 1);
    Image1->installEventFilter(this);
    // The picture is what is double-clicked to close the viewer.
    Image1->setAccessibleName(windowTitle());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    if (const QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());
}

bool TFShowImg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        Image1DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFShowImg::FormActivate()
{
    setWindowTitle(m_viewer.caption());
    Image1->setPixmap(QPixmap::fromImage(m_viewer.picture()));
}

void TFShowImg::Image1DblClick()
{
    close();
}

void TFShowImg::FormClose()
{
    ShowMessageIfAny(m_viewer.close());
}

void TFShowImg::done(int result)
{
    // Before the base call hides the form, so a message from the viewer appears over the picture.
    FormClose();
    QDialog::done(result);
}
