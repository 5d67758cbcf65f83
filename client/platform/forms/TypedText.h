#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>

namespace xumexam {

// The text of a box as it was typed or loaded. toPlainText() turns a non-breaking space into a
// blank, which hides the very characters an import must find; the raw text keeps them, with
// its paragraph and line separators made line breaks.
inline QString typedText(const QPlainTextEdit &box)
{
    QString text = box.document()->toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

} // namespace xumexam
