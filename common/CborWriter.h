#pragma once

#include <QByteArray>
#include <QStringView>

namespace xumexam {

// Writes CBOR (RFC 8949) items of definite length straight into a byte array: the large replies
// are written item by item, without building values or passing through a device first.
class CborWriter
{
public:
    explicit CborWriter(QByteArray *out) : m_out(*out) {}

    void startArray(quint64 size) { head(4, size); }
    void startMap(quint64 size) { head(5, size); }
    void integer(qint64 value);
    void real(double value);
    void text(QStringView value);
    void latin1(const char *value); // keys: plain ASCII
    void bytes(const QByteArray &value);
    void tag(quint64 tag) { head(6, tag); }
    void null() { m_out.append(char(0xf6)); }

private:
    void head(quint8 major, quint64 value);

    QByteArray &m_out;
};

} // namespace xumexam
