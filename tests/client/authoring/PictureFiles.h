#pragma once

#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

namespace xumexam::test {

// A picture file of size in folder, written with Qt in format ("JPG" or "BMP"); its path.
inline QString pictureFile(const QDir &folder, const QString &name, const QSize &size, const char *format,
                           const QColor &colour = QColor(40, 120, 200))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder.filePath(name);
    image.save(path, format);
    return path;
}

// A file holding bytes; its path.
inline QString rawFile(const QDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// The headers of a 24-bit BMP file claiming width x height, without any pixel after them.
inline QByteArray bmpHeaderOnly(qint32 width, qint32 height)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 pixels = quint32((qint64(width) * 3 + 3) / 4 * 4 * height);
    out.writeRawData("BM", 2);
    out << quint32(54 + pixels) << quint16(0) << quint16(0) << quint32(54);
    out << quint32(40) << width << height << quint16(1) << quint16(24) << quint32(0) << pixels << qint32(2835)
        << qint32(2835) << quint32(0) << quint32(0);
    return bytes;
}

} // namespace xumexam::test
