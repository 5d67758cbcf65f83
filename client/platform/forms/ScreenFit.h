#pragma once

#include <QSize>
#include <QStringList>

class QAbstractButton;
class QWidget;

namespace xumexam {

// The display modes the program switches to: the menu and the forms it opens, and authoring.
namespace ScreenSize {
inline constexpr QSize Menu{1024, 768};
inline constexpr QSize Authoring{1152, 864};
} // namespace ScreenSize

// Whether a form, laid out at the size it has, shows every control whole on a screen of a given
// size with the form at its top left corner. A control counts as shown when it lies inside the
// screen and inside every widget it sits in; what a scroll area holds counts as the area does,
// since it can be scrolled into view.
namespace ScreenFit {

// A navigator's button of a symbol or two is as wide as its caption needs, not as wide as the
// style makes a button of words: a row of seven of them fits beside the rest.
void fitToCaption(QAbstractButton &button);

// The form laid out on such a screen: at most the screen's size, as a maximised form is.
void layOut(QWidget &form, QSize screen);
// Every visible control that the screen cannot show whole, each as "name (x, y, w x h)"; the form
// itself heads the list when it is larger than the screen.
QStringList offScreenControls(const QWidget &form, QSize screen);

} // namespace ScreenFit

} // namespace xumexam
