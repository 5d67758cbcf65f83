/*
 * Compares names one UTF-16 unit at a time, folding only A to Z.
 */
#include "NameMatch.h"

namespace xumexam {

namespace {

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

} // namespace

bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        // "ExamID" equals "examid"; where units differ and either is 0x80 or above, the names
        // differ.
        if (x != y && (x >= 0x80 || y >= 0x80 || asciiLower(x) != asciiLower(y)))
            return false;
    }
    return true;
}

} // namespace xumexam
