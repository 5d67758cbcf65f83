#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

namespace xumexam {

// The characters a PDF's text layer gives back for its glyphs. Qt maps each embedded glyph to
// the lowest code point the font draws with it, so a Chinese character whose glyph the font
// shares with a radical (人 with ⼈, 長 with ⻑) or a blank that shares the tab's glyph reads back
// as that other character. Knowing what was drawn, each such entry is pointed at the drawn
// character with the same glyph instead.
namespace PdfTextLayer {

// Corrects the ToUnicode maps of pdf in place, keeping every object's length, so the file's
// cross-reference table stays true.
void mapToDrawnCharacters(QByteArray &pdf, const QString &drawnText, const QFont &font);

} // namespace PdfTextLayer

} // namespace xumexam
