#include "PictureGeometry.h"

namespace PictureGeometry {

QRect itemPanel()
{
    return QRect(660, 220, 360, 340);
}

QRect toggled(Panel, const QRect &current, const QRect &)
{
    return current;
}

QRect sized(Panel, const QRect &current, const QSize &, const QSize &)
{
    return current;
}

QRect cornered(const QRect &current, Corner, const QSize &)
{
    return current;
}

QRect besideOverview(const QRect &current, const QRect &)
{
    return current;
}

QRect overQuestionOverview(const QRect &)
{
    return {};
}

QRect besidePassage(const QRect &)
{
    return {};
}

QRect specialCharacters(const QSize &, const QSize &)
{
    return {};
}

} // namespace PictureGeometry
