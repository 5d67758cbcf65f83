#pragma once

#include <QByteArray>
#include <QString>

namespace xumexam {

// Header text as RFC 2047 encoded words in the mail's character set ("=?Big5?B?...?="). Long text
// is spread over several words on folded lines, each line within 76 characters even after a
// header name such as "Subject: "; a double-byte character is never split between two words.
class EncodedWord
{
public:
    static QByteArray encode(const QString &text);
};

} // namespace xumexam
