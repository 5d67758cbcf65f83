#pragma once

#include <Qt>

class QWidget;

// Changing a shown window's flags the usual way (setWindowFlags) hides it first, and hiding a
// dialog ends its exec(): a form re-styled under a running modal loop would close itself. These
// change the flags on the widget and its native window without that hide.
namespace WindowStyle {

// Stays on top of other windows or not; a shown window that goes on top is raised as well.
void setStayOnTop(QWidget *window, bool onTop);

// Any other change of a shown window's style, by the same means.
void setFlags(QWidget *window, Qt::WindowFlags flags);

} // namespace WindowStyle
