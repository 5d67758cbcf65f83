#pragma once

#include <QByteArray>

namespace xumexam {

// The quoted-printable transfer encoding of mail bodies: CRLF pairs stay hard line breaks, every
// other byte outside printable ASCII (and "=") becomes "=XX", and longer lines are broken with
// soft line breaks so that no encoded line exceeds 76 characters.
class QuotedPrintable
{
public:
    static constexpr int MaxLineLength = 76;

    static QByteArray encode(const QByteArray &data);
};

} // namespace xumexam
