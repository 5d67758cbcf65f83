#pragma once

#include "documents/RichDocument.h"

#include <QByteArray>
#include <QString>

namespace xumexam {

// A document as rich text (RTF), the format word processors open under a ".doc" name: ASCII only,
// every other character as a Unicode escape, pictures as PNG data at their size on the page.
class RtfWriter
{
public:
    static QByteArray toRtf(const RichDocument &document);
    // Replaces the file whole or leaves it as it was; false with a message when it cannot.
    static bool write(const RichDocument &document, const QString &path, QString *error);
};

} // namespace xumexam
