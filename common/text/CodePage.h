#pragma once

#include <QByteArray>
#include <QString>

namespace xumexam {

// A multi-byte code page of the system (CP950, Big5 on Traditional-Chinese workstations), converted
// through iconv because Qt has no codec for it. Like the system's conversions, nothing is refused:
// a character the code page lacks becomes "?", a byte sequence it does not define becomes U+FFFD.
class CodePage
{
public:
    // An iconv name: "CP950", "BIG5", "CP1252".
    explicit CodePage(const QString &name);

    QString name() const { return m_name; }
    bool isValid() const { return m_valid; }

    // Empty when the code page is not valid.
    QByteArray fromUnicode(const QString &text) const;
    QString toUnicode(const QByteArray &bytes) const;

private:
    QString m_name;
    bool m_valid = false;
};

} // namespace xumexam
