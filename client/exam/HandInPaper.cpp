/*
 * Copies one field of the items in paper order, so entry i of either list belongs to item i.
 */
#include "HandInPaper.h"

QStringList HandInPaper::keys() const
{
    QStringList keys;
    for (const Item &item : items)
        keys << item.key;
    return keys;
}

QList<double> HandInPaper::points() const
{
    QList<double> points;
    for (const Item &item : items)
        points << item.points;
    return points;
}
