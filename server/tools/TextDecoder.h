#pragma once

#include <QByteArray>
#include <QString>

namespace xumexam {

// Turns the bytes of an imported file into text with glibc's iconv, since Qt has no codec for
// the ANSI code pages of the campus (CP950, Big5). A file that starts with the UTF-8
// byte-order mark is UTF-8 whatever was asked.
class TextDecoder
{
public:
    // codePage is an iconv name ("UTF-8", "CP950"). False with the line of the first byte
    // sequence that is not valid in it, or when iconv does not know the name.
    static bool decode(const QByteArray &bytes, const QString &codePage, QString *text, QString *error);
};

} // namespace xumexam
