#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The picture an authoring form's picture box holds: a 24-bit bitmap decoded with Qt from a
// chosen JPEG or BMP file (the format read from the content, whatever the name's case) or taken
// from the clipboard, measured as the BMP file it is uploaded as.
namespace PictureFile {

struct Loaded
{
    QImage picture;  // null when refused
    QString message; // why it was refused
};

// The bytes of a 24-bit BMP file of size: headers and pixel rows padded to 4 bytes
// (640 x 480 measures 921,654).
qint64 bitmapSize(const QSize &size);
// A picture file; refused when it cannot be read as JPEG or BMP, is empty, or measures more than
// the limit of its format (with that format's message), which is known from its header before
// any pixel is decoded.
Loaded load(const QString &path, qint64 jpegLimit, const QString &jpegMessage, qint64 bmpLimit,
            const QString &bmpMessage);
// The clipboard's picture under the same limit; emptyMessage when there is none.
Loaded fromClipboard(const QImage &clipboard, qint64 limit, const QString &sizeMessage,
                     const QString &emptyMessage);
// The picture as a BMP file.
QByteArray bmpBytes(const QImage &picture);

} // namespace PictureFile
