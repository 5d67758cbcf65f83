#pragma once

#include "documents/RichDocument.h"

#include <QByteArray>
#include <QString>

namespace xumexam {

// A document as OOXML (DOCX): each line break ends a paragraph, as a word processor's typed
// CR LF does; runs keep their bold, size and colour in the document's font; pictures are PNG
// parts placed inline at their size on the page.
class DocxWriter
{
public:
    // Empty with a message when the package cannot be put together.
    static QByteArray toDocx(const RichDocument &document, QString *error);
    // Replaces the file whole or leaves it as it was; false with a message when it cannot.
    static bool write(const RichDocument &document, const QString &path, QString *error);
};

} // namespace xumexam
