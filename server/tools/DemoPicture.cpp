/*
 * Paints a chart of dots into an array of pixels and returns it as the bytes of a complete bitmap
 * file. The array is held top row first; paper, grid and frame go in before the discs, and
 * bitmapFile then adds the headers and stores the rows in the order and padding the format needs.
 */
#include "DemoPicture.h"

#include <QVector>

namespace xumexam {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kDotRadius = 20;

struct Rgb
{
    quint8 red, green, blue;
};

struct Point
{
    int x, y;
};

// Far enough apart that no two dots touch.
const Point kDotCentres[] = {{60, 60}, {160, 60}, {260, 60}, {60, 170}, {160, 170}, {260, 170}};

// Puts the lowest byte first whatever the host's byte order: 230454 in 4 bytes becomes 36 84 03 00
// in hex.
void appendLittleEndian(QByteArray *bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes->append(char((value >> (8 * i)) & 0xff));
}

QByteArray bitmapFile(const QVector<Rgb> &pixels)
{
    // Rows are padded to a multiple of 4 bytes: 960 here needs none, while a width of 321 would
    // round 963 up to 964.
    const int rowBytes = (kWidth * 3 + 3) / 4 * 4;
    const quint32 imageBytes = quint32(rowBytes * kHeight);
    QByteArray file;
    file.append("BM");
    appendLittleEndian(&file, 54 + imageBytes, 4);
    appendLittleEndian(&file, 0, 4);
    appendLittleEndian(&file, 54, 4);
    appendLittleEndian(&file, 40, 4); // BITMAPINFOHEADER
    appendLittleEndian(&file, kWidth, 4);
    appendLittleEndian(&file, kHeight, 4);
    appendLittleEndian(&file, 1, 2);
    appendLittleEndian(&file, 24, 2);
    appendLittleEndian(&file, 0, 4);
    appendLittleEndian(&file, imageBytes, 4);
    appendLittleEndian(&file, 2835, 4); // 72 dpi
    appendLittleEndian(&file, 2835, 4);
    appendLittleEndian(&file, 0, 4);
    appendLittleEndian(&file, 0, 4);
    // A positive height in the header means the bottom row comes first, so the rows are walked
    // backwards.
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb &p = pixels[y * kWidth + x];
            file.append(char(p.blue)).append(char(p.green)).append(char(p.red));
        }
        file.append(QByteArray(rowBytes - kWidth * 3, '\0'));
    }
    return file;
}

} // namespace

QByteArray DemoPicture::dots(int count)
{
    const Rgb paper{250, 248, 236}, grid{205, 215, 230}, frame{40, 70, 140}, dot{210, 30, 40};
    QVector<Rgb> pixels(kWidth * kHeight, paper);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool onFrame = x < 3 || y < 3 || x >= kWidth - 3 || y >= kHeight - 3;
            if (onFrame)
                pixels[y * kWidth + x] = frame;
            else if (x % 20 == 0 || y % 20 == 0)
                pixels[y * kWidth + x] = grid;
        }
    }
    // Clamping keeps the index within the six centres. Each centre lies over 20 pixels inside the
    // edges, so the discs need no bounds check.
    for (int i = 0; i < qBound(0, count, 6); ++i) {
        const Point c = kDotCentres[i];
        for (int y = c.y - kDotRadius; y <= c.y + kDotRadius; ++y) {
            for (int x = c.x - kDotRadius; x <= c.x + kDotRadius; ++x) {
                if ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= kDotRadius * kDotRadius)
                    pixels[y * kWidth + x] = dot;
            }
        }
    }
    return bitmapFile(pixels);
}

} // namespace xumexam
