/*
 * Turns whole files into strings and back. Reading picks the encoding from the leading bytes and
 * falls back to the caller's code page; both text writers encode in memory first and then share
 * writeBytes(). Failures come back as false, with a message if the caller passed a place for one.
 */
#include "text/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace xumexam {

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QByteArray Utf16LeMark("\xFF\xFE");
const QByteArray Utf16BeMark("\xFE\xFF");

QString decodeAfterMark(const QByteArray &bytes, qsizetype markSize, QStringConverter::Encoding encoding)
{
    // All bytes are at hand, so no state is kept for a following call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes).sliced(markSize));
}

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

} // namespace

QString TextFile::decode(const QByteArray &bytes, const CodePage &codePage)
{
    if (bytes.startsWith(Utf8Mark))
        return decodeAfterMark(bytes, Utf8Mark.size(), QStringConverter::Utf8);
    if (bytes.startsWith(Utf16LeMark))
        return decodeAfterMark(bytes, Utf16LeMark.size(), QStringConverter::Utf16LE);
    if (bytes.startsWith(Utf16BeMark))
        return decodeAfterMark(bytes, Utf16BeMark.size(), QStringConverter::Utf16BE);
    // UTF-8 without a mark also ends up here and is read as the code page, which is why
    // writeUtf8() puts the mark in front.
    return codePage.toUnicode(bytes);
}

QByteArray TextFile::utf8WithByteOrderMark(const QString &text)
{
    return Utf8Mark + text.toUtf8();
}

// text must not be null; it is assigned only on success and keeps its old content when the file
// cannot be opened.
bool TextFile::read(const QString &path, const CodePage &codePage, QString *text, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return false;
    }
    *text = decode(file.readAll(), codePage);
    return true;
}

bool TextFile::writeUtf8(const QString &path, const QString &text, QString *error)
{
    return writeBytes(path, utf8WithByteOrderMark(text), error);
}

bool TextFile::writeInCodePage(const QString &path, const QString &text, const CodePage &codePage,
                               QString *error)
{
    // Checked before writing, because fromUnicode() returns no bytes for an unknown code page and
    // the file would be replaced by an empty one.
    if (!codePage.isValid()) {
        setError(error, QStringLiteral("unknown code page %1").arg(codePage.name()));
        return false;
    }
    return writeBytes(path, codePage.fromUnicode(text), error);
}

bool TextFile::writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // The order matters: commit() puts the new content in place of the old file, so it runs only
    // after every byte was accepted. On an earlier failure the old file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

} // namespace xumexam
