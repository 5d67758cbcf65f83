/*
 * Appends encoded items to the caller's byte array, which must outlive the writer. Items other
 * than reals and nulls start with head(). An announced array or map size is not checked, so the
 * caller must write exactly that many items, or pairs for a map.
 */
#include "CborWriter.h"

#include <cstring>

namespace xumexam {

// Uses the shortest form, high byte first: 500 with major type 0 gives 0x19 0x01 0xf4.
void CborWriter::head(quint8 major, quint64 value)
{
    const char type = char(major << 5);
    int extra = 0;
    if (value < 24) {
        m_out.append(char(type | char(value)));
        return;
    }
    if (value <= 0xff) {
        m_out.append(char(type | 24));
        extra = 1;
    } else if (value <= 0xffff) {
        m_out.append(char(type | 25));
        extra = 2;
    } else if (value <= 0xffffffffu) {
        m_out.append(char(type | 26));
        extra = 4;
    } else {
        m_out.append(char(type | 27));
        extra = 8;
    }
    for (int shift = (extra - 1) * 8; shift >= 0; shift -= 8)
        m_out.append(char((value >> shift) & 0xff));
}

// -1 - value cannot overflow, even for the smallest qint64; -500 is written as 499.
void CborWriter::integer(qint64 value)
{
    if (value >= 0)
        head(0, quint64(value));
    else
        head(1, quint64(-1 - value));
}

void CborWriter::real(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    m_out.append(char(0xfb));
    // Shifting fixes the byte order whatever the machine's own is.
    for (int shift = 56; shift >= 0; shift -= 8)
        m_out.append(char((bits >> shift) & 0xff));
}

void CborWriter::text(QStringView value)
{
    // Most cells are ASCII: those are their own UTF-8 and need no converted copy.
    bool ascii = true;
    for (const QChar c : value) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) {
        // The length counts UTF-8 bytes, not characters, so conversion comes first.
        const QByteArray utf8 = value.toUtf8();
        head(3, quint64(utf8.size()));
        m_out.append(utf8);
        return;
    }
    head(3, quint64(value.size()));
    const qsizetype at = m_out.size();
    m_out.resize(at + value.size());
    char *to = m_out.data() + at;
    for (const QChar c : value)
        *to++ = char(c.unicode());
}

void CborWriter::latin1(const char *value)
{
    const quint64 size = std::strlen(value);
    head(3, size);
    m_out.append(value, qsizetype(size));
}

void CborWriter::bytes(const QByteArray &value)
{
    head(2, quint64(value.size()));
    m_out.append(value);
}

} // namespace xumexam
