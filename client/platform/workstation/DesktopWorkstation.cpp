/*
 * Scales Qt's logical screen size to device pixels: 1280 x 720 at a ratio of 1.5 gives 1920 x
 * 1080.
 */
#include "workstation/DesktopWorkstation.h"

#include <QGuiApplication>
#include <QScreen>

namespace xumexam {

QSize DesktopWorkstation::screenSize() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() * screen->devicePixelRatio() : QSize();
}

} // namespace xumexam
