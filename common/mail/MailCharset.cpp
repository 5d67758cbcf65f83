#include "mail/MailCharset.h"

#include "text/CodePage.h"

namespace xumexam {

const QByteArray MailCharset::Name = QByteArrayLiteral("Big5");

QByteArray MailCharset::encode(const QString &text)
{
    return CodePage(QStringLiteral("CP950")).fromUnicode(text);
}

int MailCharset::characterWidth(const QByteArray &encoded, qsizetype index)
{
    const bool lead = static_cast<unsigned char>(encoded.at(index)) >= 0x81;
    return lead && index + 1 < encoded.size() ? 2 : 1;
}

} // namespace xumexam
