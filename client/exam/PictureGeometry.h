#pragma once

#include <QRect>
#include <QSize>

// Where the picture panels of the exam paper go. The item panel lies on the form; the essay and
// fill-in panels lie inside their page, but their formulas use the screen's size as written.
namespace PictureGeometry {

enum class Panel
{
    Item,  // the multiple-choice page's picture
    Essay, // the essay page's picture
    Fill,  // the fill-in page's picture
};

enum class Corner
{
    TopLeft,
    BottomLeft,
    TopRight,
    BottomRight,
};

// The item panel beside a question with a picture: left 660, top 220, 360 x 340.
QRect itemPanel();
// A double-click on the picture. host: the essay overview box or the passage (its width counts).
QRect toggled(Panel panel, const QRect &current, const QRect &host);
// A size entry of the context menu ("400(W)*300(H)", ...).
QRect sized(Panel panel, const QRect &current, const QSize &size, const QSize &screen);
// A corner entry of the context menu ("左上角", ...).
QRect cornered(const QRect &current, Corner corner, const QSize &screen);
// The essay panel after a picture number of the overview box: its size kept, its right edge on
// the overview box's right edge.
QRect besideOverview(const QRect &current, const QRect &overview);
// The essay panel after a picture number of the question box: 400 x 300, right edge on the
// overview box's right edge, bottom 10 pixels above the overview box's bottom.
QRect overQuestionOverview(const QRect &overview);
// The fill-in panel: 400 x 300, right edge on the passage's right edge, top = passage top + 290.
QRect besidePassage(const QRect &passage);
// The special-characters panel at the screen's bottom right.
QRect specialCharacters(const QSize &panel, const QSize &screen);

} // namespace PictureGeometry
