/*
 * Rewrites character codes inside the bfrange blocks of a finished PDF. It first notes which glyph
 * the font gives each drawn character, then looks up the glyph of each code that was not drawn and
 * puts the drawn character with that glyph in its place. Codes are overwritten digit for digit, so
 * offsets taken before a change still hold after it.
 */
#include "documents/PdfTextLayer.h"

#include <QHash>
#include <QRawFont>
#include <QRegularExpression>

namespace xumexam {

namespace {

quint32 glyphOf(const QRawFont &font, char16_t code)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(code)));
    // Glyph 0 is the font's missing-character glyph and here also means "none".
    return glyphs.isEmpty() ? 0 : glyphs.first();
}

} // namespace

void PdfTextLayer::mapToDrawnCharacters(QByteArray &pdf, const QString &drawnText, const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return;
    // Each glyph drawn, with the character it was drawn for.
    QHash<quint32, char16_t> drawnFor;
    for (const QChar c : drawnText) {
        const quint32 glyph = glyphOf(raw, c.unicode());
        // The first character drawn with a glyph keeps it; glyph 0 is left out, as unrelated
        // missing characters share it.
        if (glyph != 0 && !drawnFor.contains(glyph))
            drawnFor.insert(glyph, c.unicode());
    }
    static const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    qsizetype from = 0;
    while (true) {
        const qsizetype begin = pdf.indexOf("beginbfrange", from);
        if (begin < 0)
            return;
        const qsizetype end = pdf.indexOf("endbfrange", begin);
        if (end < 0)
            return;
        // The destinations follow the two source codes of each line: arrays of codes, or one.
        const QString block = QString::fromLatin1(pdf.mid(begin, end - begin));
        for (const QString &line : block.split(QLatin1Char('\n'))) {
            const qsizetype lineAt = begin + block.indexOf(line);
            auto matches = code.globalMatch(line);
            for (int n = 0; matches.hasNext(); ++n) {
                const QRegularExpressionMatch match = matches.next();
                if (n < 2)
                    continue;
                const char16_t mapped = char16_t(match.captured(1).toUShort(nullptr, 16));
                // A code that was itself drawn is already right, even if another drawn character
                // shares its glyph.
                if (drawnText.contains(QChar(mapped)))
                    continue;
                const char16_t drawn = drawnFor.value(glyphOf(raw, mapped), mapped);
                if (drawn == mapped)
                    continue;
                // Padded to four digits to fit the gap: a blank is 20 in hexadecimal and becomes
                // 0020, so a tab's 0009 is replaced without moving a byte.
                const QByteArray replacement = QByteArray::number(drawn, 16).rightJustified(4, '0').toUpper();
                pdf.replace(lineAt + match.capturedStart(1), 4, replacement);
            }
        }
        from = end;
    }
}

} // namespace xumexam
