/*
 * Builds a fixed-size dialog with a picture above a busy bar, which closes itself by timer.
 * Showing it runs FormActivate, which writes the address and screen size into the global CM1, so
 * the data module must exist before the splash is shown. Timer ticks then count up to the close,
 * and done passes through FormClose for the clean-up before the dialog ends.
 */
#include "Uniflogo.h"

#include "ClientModuleUnit1.h"
#include "StartupArtwork.h"
#include "workstation/Workstation.h"
#include "workstation/WorkstationOperations.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace xumexam;

namespace {
const QSize kClientSize(402, 311);
// The panel's sky blue.
const QColor kSkyBlue(0xa6, 0xca, 0xf0);
} // namespace

TFlogo::TFlogo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Panel1(new QFrame(this)),
      Image1(new QLabel(Panel1)), ProgressBar1(new QProgressBar(Panel1)), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("Flogo"));
    setFixedSize(kClientSize);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setAutoFillBackground(true);
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, kSkyBlue);
    Panel1->setPalette(palette);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(startupArtwork(kClientSize));
    // Without the ignored policy the label would ask for the full size of its picture and compete
    // with the bar; this way the picture is scaled into whatever space is left.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 0); // marquee
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(16);

    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(Image1, 1);
    panelLayout->addWidget(ProgressBar1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &TFlogo::Timer1Timer);

    // Subtracting half the splash's own size from the screen's centre puts the middle of the
    // splash there, not its top left corner.
    if (const QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());
}

void TFlogo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TFlogo::FormActivate()
{
    setWindowTitle(QStringLiteral("澄嵐電腦測驗系統啟動頁面"));
    TickCount = 0;
    Timer1->start();
    CM1->UserIP = GetIPAddress();
    const QSize screen = Workstation::current().screenSize();
    CM1->ScreenW = quint16(screen.width());
    CM1->ScreenH = quint16(screen.height());
}

void TFlogo::Timer1Timer()
{
    ++TickCount;
    // Ticks 1 to 3 pass and the fourth closes, so at 200 ms each the splash stays for about 800
    // ms.
    if (TickCount > 3)
        close();
}

void TFlogo::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TFlogo::FormClose()
{
    // The flag limits stopping the timer and ending the word processor to the first close, even if
    // done is called again.
    if (m_closed)
        return;
    m_closed = true;
    Timer1->stop();
    // A word processor left running would hold the documents the program writes.
    KillTask(QStringLiteral("Winword.exe"));
}
