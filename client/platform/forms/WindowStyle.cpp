/*
 * Changes window flags in place, on the widget and on its native window, so that a modal loop
 * keeps running.
 */
#include "WindowStyle.h"

#include <QWidget>
#include <QWindow>

namespace WindowStyle {

void setFlags(QWidget *window, Qt::WindowFlags flags)
{
    if (window->windowFlags() == flags)
        return;
    window->overrideWindowFlags(flags);
    // overrideWindowFlags changes just the widget's record; an existing native window must be told
    // separately.
    if (QWindow *handle = window->windowHandle())
        handle->setFlags(flags);
}

void setStayOnTop(QWidget *window, bool onTop)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    setFlags(window, flags);
    if (onTop && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace WindowStyle
