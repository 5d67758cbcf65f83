#pragma once

#include <array>
#include <QtGlobal>

class QRandomGenerator;
namespace xumexam {
class ClientDataSet;
}

// The nine random keys a stored item is sorted on in the paper versions: orderbyA to orderbyD
// from 1 to 9, OrderbyE to OrderbyI the tick count divided by a number from 1 to 1000.
struct SortKeys
{
    std::array<int, 9> keys{};

    static SortKeys draw(quint32 ticks, QRandomGenerator &random);
    // Writes the keys into the current row of an item data set being edited or inserted.
    void writeTo(xumexam::ClientDataSet &items) const;
    static const std::array<const char *, 9> &fieldNames();
};
