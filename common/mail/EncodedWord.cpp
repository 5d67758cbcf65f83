#include "mail/EncodedWord.h"

#include "mail/MailCharset.h"

#include <QByteArrayList>

namespace xumexam {

namespace {

// 56 base64 characters: "Subject: ", "=?Big5?B?", the text and "?=" fill 76.
constexpr qsizetype MaxBytesPerWord = 42;

} // namespace

QByteArray EncodedWord::encode(const QString &text)
{
    const QByteArray bytes = MailCharset::encode(text);
    const QByteArray prefix = "=?" + MailCharset::Name + "?B?";
    QByteArrayList words;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size()) {
            const int width = MailCharset::characterWidth(bytes, end);
            if (end + width - start > MaxBytesPerWord)
                break;
            end += width;
        }
        words << prefix + bytes.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return words.join("\r\n ");
}

} // namespace xumexam
