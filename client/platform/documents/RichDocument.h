#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace xumexam {

// The look of a run of text.
struct RunFormat
{
    int pointSize = 10;
    bool bold = false;
    QColor colour = Qt::black;

    bool operator==(const RunFormat &other) const
    {
        return pointSize == other.pointSize && bold == other.bold && colour == other.colour;
    }
};

// One piece of a document, in reading order.
struct DocumentRun
{
    enum Kind
    {
        Text,
        LineBreak,
        Picture,
    };
    Kind kind = Text;
    QString text;
    RunFormat format;
    QImage picture;
    // The picture's size on the page, in pixels of a 96-dpi screen.
    QSize pictureSize;
};

// A document as the program composes it, before a writer puts it into a file: runs of formatted
// text, line breaks and inline pictures, all in one font family. The same document goes to any
// writer, so every kind of file carries the same text in the same order.
class RichDocument
{
public:
    explicit RichDocument(QStringList fontFamilies = defaultFontFamilies());

    // 微軟正黑體, with the installed Traditional-Chinese font in its place where it is missing.
    static QStringList defaultFontFamilies();

    const QStringList &fontFamilies() const { return m_fontFamilies; }
    const QVector<DocumentRun> &runs() const { return m_runs; }

    // The format of the text added from now on.
    void setFormat(const RunFormat &format) { m_format = format; }
    RunFormat format() const { return m_format; }
    // "\r\n" and "\n" in text become line breaks.
    void addText(const QString &text);
    void addLineBreak();
    void addPicture(const QImage &picture, const QSize &size);
    void append(const RichDocument &other);

    // The text with a "\n" for each line break and nothing for pictures.
    QString plainText() const;

private:
    QStringList m_fontFamilies;
    RunFormat m_format;
    QVector<DocumentRun> m_runs;
};

} // namespace xumexam
