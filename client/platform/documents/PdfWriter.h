#pragma once

#include "documents/RichDocument.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace xumexam {

// A document as PDF through Qt's text layout on A4 pages, the fonts embedded with their text, so
// readers and text extractors get the same characters back.
class PdfWriter
{
public:
    // The laid-out text the pages are printed from.
    static void compose(const RichDocument &document, QTextDocument &text);
    // Needs a QGuiApplication, for the fonts.
    static QByteArray toPdf(const RichDocument &document, const QString &title);
    // Replaces the file whole or leaves it as it was; false with a message when it cannot.
    static bool write(const RichDocument &document, const QString &title, const QString &path,
                      QString *error);
};

} // namespace xumexam
