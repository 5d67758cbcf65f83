/*
 * Turns a document's runs into a QTextDocument, prints that to a PDF in memory, then corrects the
 * PDF's text layer before handing the bytes back or saving them. The correction needs the finished
 * bytes together with the text and font they were drawn from, so toPdf keeps the composed document
 * alive until the end. Saving starts once the whole PDF exists.
 */
#include "documents/PdfWriter.h"

#include "documents/DocumentFile.h"
#include "documents/PdfTextLayer.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace xumexam {

namespace {

QTextCharFormat charFormat(const QStringList &families, const RunFormat &format)
{
    QTextCharFormat result;
    result.setFontFamilies(families);
    result.setFontPointSize(format.pointSize);
    result.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    result.setForeground(format.colour);
    return result;
}

} // namespace

void PdfWriter::compose(const RichDocument &document, QTextDocument &text)
{
    QFont base;
    base.setFamilies(document.fontFamilies());
    base.setPointSize(10);
    // Sets the font for text without a format of its own; toPdf later hands this same font to the
    // glyph lookup.
    text.setDefaultFont(base);
    QTextCursor cursor(&text);
    int pictures = 0;
    for (const DocumentRun &run : document.runs()) {
        switch (run.kind) {
        case DocumentRun::Text:
            cursor.insertText(run.text, charFormat(document.fontFamilies(), run.format));
            break;
        case DocumentRun::LineBreak:
            // A new block is a paragraph, so two line breaks in a row leave an empty one between
            // them.
            cursor.insertBlock();
            break;
        case DocumentRun::Picture: {
            // Each picture needs its own resource name, picture:1, picture:2 and so on; a shared
            // name would make the later picture replace the earlier one.
            const QUrl name(QStringLiteral("picture:%1").arg(++pictures));
            text.addResource(QTextDocument::ImageResource, name, run.picture);
            QTextImageFormat image;
            image.setName(name.toString());
            // The size on the page comes from the run, not from the image's own pixels, so a large
            // image can be printed small.
            image.setWidth(run.pictureSize.width());
            image.setHeight(run.pictureSize.height());
            cursor.insertImage(image);
            break;
        }
        }
    }
}

QByteArray PdfWriter::toPdf(const RichDocument &document, const QString &title)
{
    QTextDocument text;
    compose(document, text);
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer's scope ends before the correction below, so nothing writes to pdf through it
        // once its bytes are being changed.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("xumexam"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        text.print(&writer);
    }
    PdfTextLayer::mapToDrawnCharacters(pdf, text.toPlainText(), text.defaultFont());
    return pdf;
}

bool PdfWriter::write(const RichDocument &document, const QString &title, const QString &path, QString *error)
{
    const QByteArray pdf = toPdf(document, title);
    // error is written without a check, so the caller must pass a valid pointer.
    if (pdf.isEmpty()) {
        *error = QStringLiteral("the PDF of %1 could not be made").arg(path);
        return false;
    }
    return DocumentFile::save(path, pdf, error);
}

} // namespace xumexam
