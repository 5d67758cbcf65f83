/*
 * Decodes pictures from a file or the clipboard into 32-bit images and writes them out as BMP
 * bytes. Both ways in check the size computed by bitmapSize() against a limit and return either a
 * picture or a message, never both. Nothing is kept between calls.
 */
#include "PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace PictureFile {

namespace {

const QString kUnreadable = QStringLiteral("圖片檔無法讀取，請選用 jpg 或 bmp 圖片!");

Loaded refused(const QString &message)
{
    return {QImage(), message};
}

// The decoder fills a JPEG cut short with grey and calls it a picture: a whole file ends with
// the end-of-image marker (some writers pad a few bytes after it).
bool endsAsJpeg(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 4)
        return false;
    // Only the last 16 bytes are searched, so the two-byte marker may be followed by up to 14
    // bytes of padding. For a file shorter than 16 bytes qMax keeps the offset from going
    // negative.
    file.seek(qMax<qint64>(0, file.size() - 16));
    return file.read(16).contains("\xFF\xD9");
}

} // namespace

qint64 bitmapSize(const QSize &size)
{
    const qint64 headers = 14 + 40;
    // Three bytes a pixel, rounded up to a multiple of 4: width 5 gives 15, then (15 + 3) / 4 * 4
    // = 16. The 64-bit arithmetic keeps large dimensions from overflowing an int.
    const qint64 row = (qint64(size.width()) * 3 + 3) / 4 * 4;
    return headers + row * size.height();
}

Loaded load(const QString &path, qint64 jpegLimit, const QString &jpegMessage, qint64 bmpLimit,
            const QString &bmpMessage)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if ((format != "jpeg" && format != "bmp") || (format == "jpeg" && !endsAsJpeg(path)))
        return refused(kUnreadable);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return refused(kUnreadable);
    if (bitmapSize(size) > (format == "bmp" ? bmpLimit : jpegLimit))
        return refused(format == "bmp" ? bmpMessage : jpegMessage);
    const QImage decoded = reader.read();
    // A header can promise a picture that its data does not deliver, so the decoded size must
    // match the one that passed the limit.
    if (decoded.isNull() || decoded.size() != size)
        return refused(kUnreadable);
    return {decoded.convertToFormat(QImage::Format_RGB32), {}};
}

Loaded fromClipboard(const QImage &clipboard, qint64 limit, const QString &sizeMessage,
                     const QString &emptyMessage)
{
    if (clipboard.isNull() || clipboard.size().isEmpty())
        return refused(emptyMessage);
    if (bitmapSize(clipboard.size()) > limit)
        return refused(sizeMessage);
    return {clipboard.convertToFormat(QImage::Format_RGB32), {}};
}

QByteArray bmpBytes(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return bytes;
}

} // namespace PictureFile
