#pragma once

#include <QString>

namespace xumexam {

// Numbers as the system shows and stores them.
class NumberText
{
public:
    // Fixed point with exactly two decimals. The value is first taken to 15 significant digits,
    // as the system's display of doubles does, and then rounded half away from zero, so 2.675
    // (2.67499999... in binary) shows as "2.68".
    static QString twoDecimals(double value);
    // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
    static qint64 roundHalfEven(double value);
};

} // namespace xumexam
