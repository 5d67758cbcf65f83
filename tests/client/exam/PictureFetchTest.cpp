/*
 * Checks the fetching of a picture by its id: reading the number from selected text, decoding the
 * stored bytes, and saving the result as a bitmap in the working folder. The fixture stores two
 * valid pictures and one undecodable row, then reads their ids back for the tests. An absent or
 * undecodable picture gives a null image with no error text, while a server failure gives a null
 * image with one, so callers need lastError to tell them apart.
 */
#include "PictureFetch.h"
#include "ClientModuleUnit1.h"
#include "ModuleFixture.h"
#include "PictureRows.h"
#include "TestRows.h"

#include <QFile>

using namespace xumexam;
using namespace xumexam::test;

namespace {

TEST(PictureNumberTest, OnlyATrimmedIntegerIsAPictureNumber)
{
    // Blanks and tabs around the number are dropped, but the rest must be a whole integer: " 27\t"
    // gives 27, while "2 7" and "27.5" give nothing.
    const struct
    {
        const char *selection;
        std::optional<int> id;
    } cases[] = {{"27", 27},           {" 27\t", 27},         {"V15", std::nullopt},
                 {"", std::nullopt},   {"2 7", std::nullopt}, {"27.5", std::nullopt},
                 {"(3)", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(PictureFetch::pictureNumber(QString::fromLatin1(c.selection)), c.id) << c.selection;
}

class PictureFetchTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        startModule({});
        if (IsSkipped() || HasFatalFailure())
            return;
        signIn(QStringLiteral("4100001"), 1);
        // A red and a blue picture, and a row whose bytes are no picture at all.
        insertRows("ExamImageProvider", {row({{"examid", 7}, {"image", bitmap(Qt::red)}}),
                                         row({{"examid", 7}, {"image", bitmap(Qt::blue, QSize(4, 4))}}),
                                         row({{"examid", 7}, {"image", QByteArray("not a picture")}})});
        // The server assigns the ids, so they are read back by exam number and matched to the
        // pictures in the order of insertion.
        const QVariantList ids = serverColumn(
            "ExamImageProvider", "Select * from Examimage where examid = :Q1", "id", {{"Q1", 7}});
        // Guards the indexing below, which would go out of range if a row were missing.
        ASSERT_EQ(ids.size(), 3);
        red = ids[0].toInt();
        blue = ids[1].toInt();
        broken = ids[2].toInt();
    }

    int red = 0, blue = 0, broken = 0;
};

TEST_P(PictureFetchTest, APictureIsDecodedAndSavedUnderItsId)
{
    PictureFetch fetch(context());
    const QImage picture = fetch.fetch(red, PictureFetch::ExactlyOneRow);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(8, 6));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(fetch.savedPath(red),
              environment->settings().workingFolder().filePath(QString::number(red) + ".bmp"));
    // Reads the file back from disk, which proves that the fetch saved a usable picture and not
    // just that it returned one.
    EXPECT_EQ(fetch.loadSaved(red).pixelColor(3, 3), QColor(Qt::red));

    // The false argument turns saving off: the picture is returned, but no file appears and
    // loadSaved finds nothing.
    const QImage unsaved = fetch.fetchStored(blue, false);
    EXPECT_EQ(unsaved.size(), QSize(4, 4));
    EXPECT_FALSE(QFile::exists(fetch.savedPath(blue)));
    EXPECT_TRUE(fetch.loadSaved(blue).isNull());
}

TEST_P(PictureFetchTest, AMissingOrUndecodablePictureIsNoPictureAndNoError)
{
    PictureFetch fetch(context());
    // Both row rules must treat an id without a row the same way, as no picture and not as an
    // error.
    for (PictureFetch::RowRule rule : {PictureFetch::ExactlyOneRow, PictureFetch::AtLeastOneRow}) {
        EXPECT_TRUE(fetch.fetch(999999, rule).isNull());
        EXPECT_TRUE(fetch.lastError().isEmpty()) << fetch.lastError().toStdString();
        EXPECT_TRUE(fetch.fetch(broken, rule).isNull());
        EXPECT_TRUE(fetch.lastError().isEmpty());
    }
    // Bytes that could not be decoded must not leave a file behind, or a later loadSaved would
    // find it.
    EXPECT_FALSE(QFile::exists(fetch.savedPath(broken)));

    server->stop();
    EXPECT_TRUE(fetch.fetchStored(red).isNull());
    EXPECT_FALSE(fetch.lastError().isEmpty());
}

XUMEXAM_ON_BOTH_BACKENDS(PictureFetchTest);

} // namespace
