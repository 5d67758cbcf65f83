/*
 * Converts file bytes to UTF-8 through iconv and then to a QString. decode() picks the source
 * encoding, strips a UTF-8 mark, and lets Conversion own the iconv descriptor for the length of
 * the call. A failed conversion comes back as a byte offset, which decode() turns into a line
 * number.
 */
#include "TextDecoder.h"

#include <cerrno>
#include <iconv.h>

namespace xumexam {

namespace {

const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

// Owns one iconv conversion descriptor.
class Conversion
{
public:
    explicit Conversion(const QByteArray &from) : m_cd(iconv_open("UTF-8", from.constData())) {}
    ~Conversion()
    {
        if (isValid())
            iconv_close(m_cd);
    }
    // A copy would close the same descriptor a second time.
    Conversion(const Conversion &) = delete;
    Conversion &operator=(const Conversion &) = delete;

    bool isValid() const { return m_cd != iconv_t(-1); }

    // Converts all of input; false with the offset of the first byte that does not convert.
    bool convert(const QByteArray &input, QByteArray *output, qsizetype *badOffset)
    {
        char *in = const_cast<char *>(input.constData());
        size_t inLeft = size_t(input.size());
        // A first guess only: 10 input bytes get 36 output bytes, and the loop grows the buffer if
        // that is too small.
        output->resize(input.size() * 2 + 16);
        qsizetype written = 0;
        while (inLeft > 0) {
            // Recomputed on each pass because resize() may move the buffer.
            char *out = output->data() + written;
            size_t outLeft = size_t(output->size() - written);
            const size_t result = iconv(m_cd, &in, &inLeft, &out, &outLeft);
            written = out - output->data();
            if (result != size_t(-1))
                break;
            // On E2BIG, in and inLeft already stand past the converted part, so the loop resumes
            // there with a doubled buffer. Invalid or cut-off input ends here instead, with in at
            // the offending bytes.
            if (errno != E2BIG) {
                *badOffset = in - input.constData();
                return false;
            }
            output->resize(output->size() * 2);
        }
        output->resize(written);
        return true;
    }

private:
    iconv_t m_cd;
};

} // namespace

bool TextDecoder::decode(const QByteArray &bytes, const QString &codePage, QString *text, QString *error)
{
    const bool marked = bytes.startsWith(kUtf8Mark);
    const QByteArray input = marked ? bytes.mid(kUtf8Mark.size()) : bytes;
    const QString name = marked ? QStringLiteral("UTF-8") : codePage;
    Conversion conversion(name.toLatin1());
    if (!conversion.isValid()) {
        *error = QStringLiteral("unknown code page %1").arg(name);
        return false;
    }
    QByteArray utf8;
    qsizetype badOffset = 0;
    if (!conversion.convert(input, &utf8, &badOffset)) {
        // The code pages in use never have a line-feed byte inside a character.
        const qsizetype line = input.left(badOffset).count('\n') + 1;
        *error = QStringLiteral("line %1: the text is not valid %2").arg(line).arg(name);
        return false;
    }
    *text = QString::fromUtf8(utf8);
    return true;
}

} // namespace xumexam
