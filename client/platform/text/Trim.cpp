/*
 * Moves two indexes inwards past characters up to code 32 and copies what lies between.
 */
#include "text/Trim.h"

namespace xumexam {

namespace {

bool isControlOrBlank(QChar c)
{
    return c.unicode() <= 32;
}

} // namespace

QString Trim(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isControlOrBlank(text.at(begin)))
        ++begin;
    // Text of blanks alone has begin at end already and gives an empty string.
    while (end > begin && isControlOrBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace xumexam
