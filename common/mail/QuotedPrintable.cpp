#include "mail/QuotedPrintable.h"

namespace xumexam {

namespace {

bool isLineBreakAt(const QByteArray &data, qsizetype index)
{
    return index + 1 < data.size() && data.at(index) == '\r' && data.at(index + 1) == '\n';
}

} // namespace

QByteArray QuotedPrintable::encode(const QByteArray &data)
{
    QByteArray encoded;
    encoded.reserve(data.size() * 3 / 2);
    qsizetype lineLength = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (isLineBreakAt(data, i)) {
            encoded += "\r\n";
            lineLength = 0;
            ++i;
            continue;
        }
        const auto byte = static_cast<unsigned char>(data.at(i));
        const bool endsLine = i + 1 == data.size() || isLineBreakAt(data, i + 1);
        // Blanks at the end of a line would be lost in transit.
        const bool blank = byte == ' ' || byte == '\t';
        const bool literal = (byte >= 33 && byte <= 126 && byte != '=') || (blank && !endsLine);
        const QByteArray token = literal
                                     ? QByteArray(1, char(byte))
                                     : '=' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        // The last token of a line needs no room for the soft break's "=".
        const qsizetype room = endsLine ? MaxLineLength : MaxLineLength - 1;
        if (lineLength + token.size() > room) {
            encoded += "=\r\n";
            lineLength = 0;
        }
        encoded += token;
        lineLength += token.size();
    }
    return encoded;
}

} // namespace xumexam
