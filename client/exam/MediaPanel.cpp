/*
 * Shows a web view in a frame over the session form, with a row of buttons that resize, move or
 * close it. The panel starts hidden; follow sorts a resolved link and passes addresses to open,
 * which creates the view on first use and keeps it for later links. The passage's top edge given
 * to open is remembered, because the small and medium sizes are placed by it again later.
 */
#include "MediaPanel.h"

#include "dialogs/Dialogs.h"
#include "forms/AccessibleNames.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The captions are also the buttons' identities: pressButton and button compare the whole text, so
// the leading space of the last one counts.
const QString kLeave = QStringLiteral("離開");
const QString kSmall = QStringLiteral("480x320");
const QString kMedium = QStringLiteral("800x640");
const QString kLarge = QStringLiteral("1024x768");
const QString kMinimise = QStringLiteral("最小化");
const QString kTopLeft = QStringLiteral("左上");
const QString kTopRight = QStringLiteral(" 右上");

} // namespace

MediaPanel::MediaPanel(QWidget *parent) : QFrame(parent), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("MediaPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    // The caption is captured by value, since the loop variable is gone by the time a button is
    // clicked.
    for (const QString &caption : {kLeave, kSmall, kMedium, kLarge, kMinimise, kTopLeft, kTopRight}) {
        auto *pushButton = new QPushButton(caption, this);
        connect(pushButton, &QPushButton::clicked, this, [this, caption] { pressButton(caption); });
        buttons->addWidget(pushButton);
    }
    buttons->addStretch();
    m_layout->addLayout(buttons);
    // Has to stay the last item of the layout, because open removes the last item to make room for
    // the view.
    m_layout->addStretch();
    xumexam::AccessibleNames::nameButtonsByCaption(this);
    hide();
}

MediaPanel::~MediaPanel() = default;

QPushButton *MediaPanel::button(const QString &caption) const
{
    for (QPushButton *pushButton : findChildren<QPushButton *>()) {
        if (pushButton->text() == caption)
            return pushButton;
    }
    return nullptr;
}

QRect MediaPanel::openedGeometry() const
{
    // Centred, then 40 pixels to the left: on a screen 1366 wide, (1366 - 480) / 2 - 40 gives 403.
    return QRect((m_screen.width() - 480) / 2 - 40, m_passageTop, 480, 320);
}

void MediaPanel::open(const QUrl &url, int passageTop)
{
    // Runs once; later calls reuse the view, and the stretch has already been taken out by then.
    if (!m_view) {
        m_view = WebView::create(this);
        // The stretch below the buttons gives way to the browser.
        delete m_layout->takeAt(m_layout->count() - 1);
        m_layout->addWidget(m_view->widget(), 1);
    }
    m_address = url;
    m_passageTop = passageTop;
    m_view->load(url);
    setGeometry(openedGeometry());
    show();
    raise();
}

// True means the link is dealt with, even if nothing opened; false is returned for a picture
// number, which the caller has to show itself.
bool MediaPanel::follow(const MediaLink &link, int passageTop)
{
    switch (link.kind) {
    case MediaLink::Video:
    case MediaLink::WebPicture:
    case MediaLink::WebAddress:
        open(link.url, passageTop);
        raise();
        return true;
    case MediaLink::Refused:
        xumexam::ShowMessageIfAny(link.message);
        return true;
    case MediaLink::Nothing:
        return true;
    case MediaLink::Picture:
        break;
    }
    return false;
}

void MediaPanel::leave()
{
    if (m_view) {
        // Hiding alone would leave the page loaded, so a video could play on; the blank page
        // replaces it while the view is kept.
        m_view->stop();
        m_view->load(QUrl(QStringLiteral("about:blank")));
    }
    m_address = QUrl();
    hide();
}

void MediaPanel::pressButton(const QString &caption)
{
    // A busy view blocks the small, medium and minimised sizes; leaving, the large size and the
    // two corners work regardless. Before the first open there is no view, and nothing counts as
    // busy.
    const bool busy = m_view && m_view->isBusy();
    if (caption == kLeave) {
        leave();
    } else if (caption == kSmall) {
        if (!busy)
            setGeometry(openedGeometry());
    } else if (caption == kMedium) {
        // 800 by 600, whatever the caption says.
        if (!busy)
            setGeometry((m_screen.width() - 800) / 2, m_passageTop, 800, 600);
    } else if (caption == kLarge) {
        // Centred in both directions, without regard to the passage's top edge.
        setGeometry(
            QRect(QPoint((m_screen.width() - 1024) / 2, (m_screen.height() - 768) / 2), QSize(1024, 768)));
    } else if (caption == kMinimise) {
        if (!busy)
            setGeometry(5, 5, 390, 45);
    } else if (caption == kTopLeft) {
        // The corner buttons set the width to 480 but keep the current height, so after minimising
        // the panel stays 45 high.
        setGeometry(5, 5, 480, height());
    } else if (caption == kTopRight) {
        setGeometry(m_screen.width() - 480 - 5, 5, 480, height());
    }
}
