/*
 * Keeps the document as a flat list of runs for the writers to read in order. Each run holds a
 * copy of the format current when it was added, so setFormat() affects only later ones; addText()
 * extends the last run when its format is equal.
 */
#include "documents/RichDocument.h"

#include <QRegularExpression>

namespace xumexam {

RichDocument::RichDocument(QStringList fontFamilies) : m_fontFamilies(std::move(fontFamilies)) {}

QStringList RichDocument::defaultFontFamilies()
{
    return {QStringLiteral("微軟正黑體"), QStringLiteral("Noto Sans CJK TC")};
}

void RichDocument::addText(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n"));
    const QStringList lines = text.split(lineBreak);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            addLineBreak();
        // An empty piece adds no text run but keeps its break: "a", two line feeds, "b" gives
        // text, break, break, text.
        if (lines.at(i).isEmpty())
            continue;
        if (!m_runs.isEmpty() && m_runs.last().kind == DocumentRun::Text && m_runs.last().format == m_format)
            m_runs.last().text += lines.at(i);
        else
            m_runs.append({DocumentRun::Text, lines.at(i), m_format, {}, {}});
    }
}

void RichDocument::addLineBreak()
{
    m_runs.append({DocumentRun::LineBreak, {}, m_format, {}, {}});
}

void RichDocument::addPicture(const QImage &picture, const QSize &size)
{
    m_runs.append({DocumentRun::Picture, {}, m_format, picture, size});
}

void RichDocument::append(const RichDocument &other)
{
    // The added runs bring their own formats; this document's fonts and current format stay as
    // they are.
    m_runs += other.m_runs;
}

QString RichDocument::plainText() const
{
    QString text;
    for (const DocumentRun &run : m_runs) {
        if (run.kind == DocumentRun::Text)
            text += run.text;
        else if (run.kind == DocumentRun::LineBreak)
            text += QLatin1Char('\n');
    }
    return text;
}

} // namespace xumexam
