/*
 * Converts text between Unicode and a named code page through iconv, replacing what cannot be
 * converted instead of failing. The constructor only probes whether iconv knows the name. Each
 * conversion then opens and closes its own converter, so no iconv state outlives a call. Both
 * directions run through convert, and a Direction gives it the encodings, the replacement and the
 * way to skip.
 */
#include "text/CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace xumexam {

namespace {

// Bytes of the UTF-8 character that starts with lead; a stray byte counts as one.
int utf8Length(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

struct Direction
{
    QByteArray from;
    QByteArray to;
    QByteArray replacement;
    // Sets how much is skipped after a failure: a whole UTF-8 character, so that a three-byte one
    // gives one "?" and not three, or a single byte of the code page.
    bool inputIsUtf8 = false;
};

QByteArray convert(const Direction &direction, const QByteArray &input)
{
    iconv_t converter = ::iconv_open(direction.to.constData(), direction.from.constData());
    if (converter == iconv_t(-1))
        return {};
    QByteArray output;
    QByteArray buffer(4096, '\0');
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = size_t(input.size());
    while (inLeft > 0) {
        char *out = buffer.data();
        size_t outLeft = size_t(buffer.size());
        const size_t converted = ::iconv(converter, &in, &inLeft, &out, &outLeft);
        // Read before append, whose allocation could change errno.
        const int error = errno;
        output.append(buffer.constData(), buffer.size() - qsizetype(outLeft));
        // E2BIG only means the 4096 bytes are full: they are already appended, and in and inLeft
        // stand at the rest.
        if (converted != size_t(-1) || error == E2BIG)
            continue;
        // EILSEQ or a sequence cut off at the end (EINVAL): replace one character, go on.
        const size_t skipped =
            direction.inputIsUtf8 ? qMin(size_t(utf8Length(static_cast<unsigned char>(*in))), inLeft) : 1;
        output.append(direction.replacement);
        in += skipped;
        inLeft -= skipped;
    }
    char *out = buffer.data();
    size_t outLeft = size_t(buffer.size());
    ::iconv(converter, nullptr, nullptr, &out, &outLeft); // the shift state's closing bytes, if any
    output.append(buffer.constData(), buffer.size() - qsizetype(outLeft));
    ::iconv_close(converter);
    return output;
}

} // namespace

CodePage::CodePage(const QString &name) : m_name(name)
{
    iconv_t converter = ::iconv_open("UTF-8", name.toLatin1().constData());
    m_valid = converter != iconv_t(-1);
    if (m_valid)
        ::iconv_close(converter);
}

QByteArray CodePage::fromUnicode(const QString &text) const
{
    if (!m_valid)
        return {};
    return convert({"UTF-8", m_name.toLatin1(), "?", true}, text.toUtf8());
}

QString CodePage::toUnicode(const QByteArray &bytes) const
{
    if (!m_valid)
        return {};
    return QString::fromUtf8(convert({m_name.toLatin1(), "UTF-8", "\xEF\xBF\xBD", false}, bytes));
}

} // namespace xumexam
