/*
 * Draws nine sort keys and writes them to an item row, pairing keys and field names by index.
 */
#include "SortKeys.h"

#include "ClientDataSet.h"

#include <QRandomGenerator>

SortKeys SortKeys::draw(quint32 ticks, QRandomGenerator &random)
{
    SortKeys drawn;
    for (int i = 0; i < 4; ++i)
        drawn.keys[i] = int(random.bounded(1, 10));
    // The upper bound is exclusive, so the divisor runs from 1 to 1000 and cannot be zero. With
    // 5000 ticks and divisor 7 the key is 714.
    for (int i = 4; i < 9; ++i)
        drawn.keys[i] = int(qint32(ticks / random.bounded(1u, 1001u)));
    return drawn;
}

void SortKeys::writeTo(xumexam::ClientDataSet &items) const
{
    for (size_t i = 0; i < keys.size(); ++i)
        items.setValue(QString::fromLatin1(fieldNames()[i]), keys[i]);
}

const std::array<const char *, 9> &SortKeys::fieldNames()
{
    static const std::array<const char *, 9> names = {"orderbyA", "orderbyB", "orderbyC",
                                                      "orderbyD", "OrderbyE", "OrderbyF",
                                                      "OrderbyG", "OrderbyH", "OrderbyI"};
    return names;
}
