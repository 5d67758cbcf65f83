#pragma once

#include "text/CodePage.h"

#include <QByteArray>
#include <QString>

namespace xumexam {

// Reading and writing whole text files in the encodings the system uses. Writes replace the file
// in one step, so a reader never sees half a file.
class TextFile
{
public:
    // By byte-order mark (UTF-8, UTF-16 LE or BE), which is dropped; without one in the code page.
    static QString decode(const QByteArray &bytes, const CodePage &codePage);
    static QByteArray utf8WithByteOrderMark(const QString &text);

    static bool read(const QString &path, const CodePage &codePage, QString *text, QString *error = nullptr);
    static bool writeUtf8(const QString &path, const QString &text, QString *error = nullptr);
    static bool writeInCodePage(const QString &path, const QString &text, const CodePage &codePage,
                                QString *error = nullptr);
    static bool writeBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);
};

} // namespace xumexam
