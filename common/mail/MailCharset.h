#pragma once

#include <QByteArray>
#include <QString>

namespace xumexam {

// The character set every mail goes out in: Big5, as the mail readers of the campus expect,
// written through the workstations' CP950 (its superset) so nothing they could type is lost.
class MailCharset
{
public:
    // The name in headers and encoded words.
    static const QByteArray Name;

    // A character Big5 lacks becomes "?".
    static QByteArray encode(const QString &text);
    // Bytes taken by the character that starts at index: 2 for a double-byte one, else 1.
    static int characterWidth(const QByteArray &encoded, qsizetype index);
};

} // namespace xumexam
