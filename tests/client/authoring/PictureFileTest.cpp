/*
 * Checks how a picture is accepted for upload, from a file or from the clipboard. The measure is
 * the size of the picture as an uncompressed bitmap and not the size of the file, so a small JPEG
 * can be refused. The limits and their messages come from PictureUpload::rules, depending on the
 * member the picture is for, and are passed to PictureFile. The result holds either a picture or a
 * message.
 */
#include "PictureFile.h"
#include "PictureFiles.h"
#include "PictureUpload.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace xumexam::test;

namespace {

TEST(PictureFileTest, PicturesAreMeasuredAsTheBitmapTheyAreUploadedAs)
{
    // Three bytes per pixel and 54 bytes of header: 640 x 480 x 3 + 54 = 921654. In the third case
    // a row of 3 pixels has 9 bytes and is filled up to 12.
    EXPECT_EQ(PictureFile::bitmapSize({640, 480}), 921654);
    EXPECT_EQ(PictureFile::bitmapSize({800, 600}), 1440054);
    // Rows are padded to four bytes.
    EXPECT_EQ(PictureFile::bitmapSize({3, 2}), 54 + 12 * 2);
    // The source has four bytes per pixel, but the upload must still come out at three, exactly as
    // bitmapSize predicts.
    QImage picture(640, 480, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    EXPECT_EQ(PictureFile::bmpBytes(picture).size(), 921654);
}

TEST(PictureFileTest, FilesAreReadByTheirContentWithinTheMembersLimit)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString jpeg = pictureFile(folder, QStringLiteral("a.jpg"), {640, 480}, "JPG");
    // The copies have the same JPEG content under other names, one with mixed case and one posing
    // as a BMP. Both must load, because the content decides.
    QFile::copy(jpeg, folder.filePath(QStringLiteral("photo.Jpg")));
    QFile::copy(jpeg, folder.filePath(QStringLiteral("named.bmp")));
    QFile whole(jpeg);
    whole.open(QIODevice::ReadOnly);
    const QByteArray jpegBytes = whole.readAll();
    pictureFile(folder, QStringLiteral("big.JPEG"), {800, 600}, "JPG");
    pictureFile(folder, QStringLiteral("b.BMP"), {320, 200}, "BMP");
    pictureFile(folder, QStringLiteral("big.bmp"), {800, 600}, "BMP");
    pictureFile(folder, QStringLiteral("bigger.bmp"), {1000, 800}, "BMP");
    pictureFile(folder, QStringLiteral("c.png"), {32, 20}, "PNG");
    // Damaged input of several kinds: the first third of a real JPEG, bytes that are no picture,
    // an empty file, a header with enormous dimensions and one with height 0.
    rawFile(folder, QStringLiteral("cut.jpg"), jpegBytes.left(jpegBytes.size() / 3));
    rawFile(folder, QStringLiteral("noise.jpg"), QByteArray(4000, 'x'));
    rawFile(folder, QStringLiteral("empty.bmp"), {});
    rawFile(folder, QStringLiteral("huge.bmp"), bmpHeaderOnly(20000, 20000));
    rawFile(folder, QStringLiteral("flat.bmp"), bmpHeaderOnly(640, 0));

    const QString unreadable = QStringLiteral("圖片檔無法讀取，請選用 jpg 或 bmp 圖片!");
    const QString small = QStringLiteral("圖片大小超過 250 KB, 請縮小圖片!");
    const QString large = QStringLiteral("圖片大小超過 500 KB, 請縮小圖片!");
    // An 800 x 600 picture measures 1440054 bytes, too much for the setting page but not for a
    // stored choice. The bank takes that size as BMP and refuses it as JPEG; 1000 x 800 gives
    // 2400054 bytes and is too large even as BMP. The PNG is intact but refused as unreadable,
    // because only jpg and bmp are taken.
    struct Case
    {
        const char *file;
        PictureUpload::Member member;
        QSize size; // of the picture taken, empty when refused
        QString message;
    } cases[] = {
        {"a.jpg", PictureUpload::SettingPage, {640, 480}, {}},
        {"photo.Jpg", PictureUpload::Essay, {640, 480}, {}},
        {"named.bmp", PictureUpload::Fill, {640, 480}, {}},
        {"big.JPEG", PictureUpload::SettingPage, {}, small},
        {"big.JPEG", PictureUpload::Fill, {}, small},
        {"big.JPEG", PictureUpload::StoredChoice, {800, 600}, {}},
        {"b.BMP", PictureUpload::SettingPage, {320, 200}, {}},
        {"c.png", PictureUpload::StoredChoice, {}, unreadable},
        {"cut.jpg", PictureUpload::StoredChoice, {}, unreadable},
        {"noise.jpg", PictureUpload::StoredChoice, {}, unreadable},
        {"empty.bmp", PictureUpload::StoredChoice, {}, unreadable},
        {"missing.jpg", PictureUpload::StoredChoice, {}, unreadable},
        {"flat.bmp", PictureUpload::StoredChoice, {}, unreadable},
        // The bank takes larger BMP files than JPEG files.
        {"big.JPEG", PictureUpload::Bank, {}, small},
        {"big.bmp", PictureUpload::Bank, {800, 600}, {}},
        {"bigger.bmp", PictureUpload::Bank, {}, large},
        {"big.bmp", PictureUpload::SettingPage, {}, small},
    };
    // A header claiming 20000 x 20000 is refused before anything is decoded.
    const PictureFile::Loaded huge =
        PictureFile::load(folder.filePath(QStringLiteral("huge.bmp")), 1200000, small, 2400000, large);
    // As a bitmap this would be 20000 x 20000 x 3 bytes, about 1.2 GB. Either message is accepted,
    // since both mean that no picture was produced.
    EXPECT_TRUE(huge.picture.isNull());
    EXPECT_TRUE(huge.message == large || huge.message == unreadable) << huge.message.toStdString();
    for (const Case &c : cases) {
        const PictureUpload::Rules rule = PictureUpload::rules(c.member);
        const PictureFile::Loaded loaded =
            PictureFile::load(folder.filePath(QString::fromLatin1(c.file)), rule.limit, rule.sizeMessage,
                              rule.bmpLimit, rule.bmpSizeMessage);
        EXPECT_EQ(loaded.message, c.message) << c.file;
        // A null QImage reports the size 0 x 0, while the default QSize in the table is -1 x -1.
        // The null case is therefore mapped to QSize() before comparing.
        EXPECT_EQ(loaded.picture.isNull() ? QSize() : loaded.picture.size(), c.size) << c.file;
        // Whatever the file held, the picture taken has one fixed format without transparency.
        if (!loaded.picture.isNull())
            EXPECT_EQ(loaded.picture.format(), QImage::Format_RGB32) << c.file;
    }
}

TEST(PictureFileTest, TheClipboardNeedsAPictureWithinTheLimit)
{
    const PictureUpload::Rules rule = PictureUpload::rules(PictureUpload::Essay);
    const QString none = QStringLiteral("加圖出現錯誤！");
    // An empty clipboard arrives as a null image and gets the text supplied by the caller, not the
    // size message.
    EXPECT_EQ(PictureFile::fromClipboard(QImage(), rule.limit, rule.sizeMessage, none).message, none);
    QImage big(800, 600, QImage::Format_RGB32);
    big.fill(Qt::blue);
    EXPECT_EQ(PictureFile::fromClipboard(big, rule.limit, rule.sizeMessage, none).message, rule.sizeMessage);
    // 400 x 300 x 3 + 54 = 360054 bytes, which is within the limit that the 800 x 600 original
    // exceeded.
    const PictureFile::Loaded taken =
        PictureFile::fromClipboard(big.scaled(400, 300), rule.limit, rule.sizeMessage, none);
    EXPECT_TRUE(taken.message.isEmpty());
    EXPECT_EQ(taken.picture.size(), QSize(400, 300));
}

} // namespace
