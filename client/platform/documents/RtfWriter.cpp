/*
 * Turns a document into RTF in two passes over its runs: the first gathers the colours, because
 * the colour table must stand ahead of the text that refers to it by number, and the second writes
 * the runs in order. Text passes through escaped and images through pictureData before they join
 * the output. No state is kept between calls, and write hands the finished bytes to DocumentFile.
 */
#include "documents/RtfWriter.h"

#include "documents/DocumentFile.h"

#include <QBuffer>

namespace xumexam {

namespace {

// Twentieths of a point per pixel of a 96-dpi screen.
constexpr int TwipsPerPixel = 15;

QByteArray escaped(const QString &text)
{
    QByteArray rtf;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\\' || code == u'{' || code == u'}') {
            rtf += '\\';
            rtf += char(code);
        } else if (code == u'\t') {
            rtf += "\\tab ";
        } else if (code >= 0x20 && code < 0x80) {
            rtf += char(code);
        } else if (code >= 0x80) {
            // A signed 16-bit number, then the one character readers without Unicode show.
            rtf += "\\u" + QByteArray::number(qint16(code)) + "\\'3f";
        }
    }
    return rtf;
}

QByteArray pictureData(const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QByteArray hex = png.toHex();
    QByteArray lines;
    for (qsizetype start = 0; start < hex.size(); start += 128)
        lines += hex.mid(start, 128) + '\n';
    return lines;
}

} // namespace

QByteArray RtfWriter::toRtf(const RichDocument &document)
{
    QVector<QColor> colours{Qt::black};
    for (const DocumentRun &run : document.runs())
        if (!colours.contains(run.format.colour))
            colours << run.format.colour;

    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg950\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil\\fcharset136 " +
                     escaped(document.fontFamilies().value(0)) + ";}}\n{\\colortbl;";
    for (const QColor &colour : colours)
        rtf += "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green()) +
               "\\blue" + QByteArray::number(colour.blue()) + ';';
    rtf += "}\n\\pard\\plain\\f0\\fs20\n";
    for (const DocumentRun &run : document.runs()) {
        switch (run.kind) {
        case DocumentRun::Text:
            // \fs counts half points, so 12 points give \fs24. The table opens with an empty entry
            // 0, hence the + 1: black, at index 0, is \cf1. The space ends the control word, so
            // text starting with a digit is not read as part of its number.
            rtf += "{\\fs" + QByteArray::number(run.format.pointSize * 2) +
                   (run.format.bold ? "\\b" : "\\b0") + "\\cf" +
                   QByteArray::number(colours.indexOf(run.format.colour) + 1) + ' ' + escaped(run.text) + "}";
            break;
        case DocumentRun::LineBreak:
            rtf += "\\par\n";
            break;
        case DocumentRun::Picture:
            rtf += "{\\pict\\pngblip\\picw" + QByteArray::number(run.picture.width()) + "\\pich" +
                   QByteArray::number(run.picture.height()) + "\\picwgoal" +
                   QByteArray::number(run.pictureSize.width() * TwipsPerPixel) + "\\pichgoal" +
                   QByteArray::number(run.pictureSize.height() * TwipsPerPixel) + '\n' +
                   pictureData(run.picture) + "}";
            break;
        }
    }
    return rtf + "\\par\n}\n";
}

bool RtfWriter::write(const RichDocument &document, const QString &path, QString *error)
{
    return DocumentFile::save(path, toRtf(document), error);
}

} // namespace xumexam
