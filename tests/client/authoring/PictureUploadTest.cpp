/*
 * Checks where an uploaded picture ends up on the server and what the author is told about it. For
 * a choice item the upload works on the current row of the shared CM1->CDSExamitem and links the
 * picture through isimage; for essays and passages it returns a number for the author to put into
 * the text. The exam, and for choice items its item dataset, must therefore be open before
 * upload() is called. Pictures are plain colours, so one pixel read back tells which upload a row
 * holds.
 */
#include "PictureUpload.h"
#include "AuthoringFixture.h"
#include "StoredChoice.h"

#include <QBuffer>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class PictureUploadTest : public AuthoringFixture
{
protected:
    static QImage picture(const QColor &colour, const QSize &size = QSize(640, 480))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    // The colour of the stored picture of id, as the server holds it.
    QColor storedColour(int id)
    {
        const QByteArray bytes =
            serverColumn("ExamImageProvider", "Select * from ExamImage where id = :Q1", "image", {{"Q1", id}})
                .value(0)
                .toByteArray();
        const QImage image = QImage::fromData(bytes, "BMP");
        return image.isNull() ? QColor() : image.pixelColor(0, 0);
    }
    // Counts the pictures of all exams, so a row written under a wrong exam would show up too.
    int pictureRows() { return serverColumn("ExamImageProvider", "Select * from ExamImage", "id").size(); }
    // The StoredChoice object is gone when this returns, but the item dataset it opened belongs to
    // CM1 and stays open for the upload. A failed ASSERT ends this helper, not the test that
    // called it.
    void openItems(int examid)
    {
        openExam(examid);
        StoredChoice choice(context());
        QString failure;
        ASSERT_TRUE(choice.open(&failure)) << failure.toStdString();
    }
};

TEST_P(PictureUploadTest, AnItemsPictureIsReplacedInPlaceUnlessAnotherItemSharesTheRow)
{
    const int examid = addExam();
    addStoredItems(examid, 2);
    openItems(examid);
    PictureUpload upload(context());

    const PictureUpload::Result first = upload.upload(PictureUpload::SettingPage, picture(Qt::red));
    ASSERT_EQ(first.step, PictureUpload::Done) << first.message.toStdString();
    EXPECT_EQ(first.message, QStringLiteral("圖片上傳成功!"));
    EXPECT_EQ(first.messages, QStringList{QStringLiteral("圖片上傳成功!")});
    EXPECT_FALSE(first.replaced);
    // The link must be in the client's current row as well as on the server. The next upload looks
    // for the picture to replace, and would otherwise add a second row.
    EXPECT_EQ(CM1->CDSExamitem->integer(QStringLiteral("isimage")), first.id);
    const QVariantList attached =
        serverColumn("ExamitemProvider", "Select * from Examitem where examid = :Q1 order by id", "isimage",
                     {{"Q1", examid}});
    EXPECT_EQ(attached.value(0).toInt(), first.id);
    // The exam's second item must stay without a picture, since the upload concerns the current
    // item alone.
    EXPECT_EQ(attached.value(1).toInt(), 0);
    EXPECT_EQ(serverColumn("ExamImageProvider", "Select * from ExamImage where id = :Q1", "CFAcategory",
                           {{"Q1", first.id}}),
              QVariantList{2});
    EXPECT_EQ(storedColour(first.id), QColor(Qt::red));

    environment->workstation().advanceTicks(250);
    const PictureUpload::Result second = upload.upload(PictureUpload::SettingPage, picture(Qt::green));
    ASSERT_EQ(second.step, PictureUpload::Done) << second.message.toStdString();
    EXPECT_TRUE(second.replaced);
    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(storedColour(first.id), QColor(Qt::green));
    // Still one row: the green picture took the place of the red one under the same number.
    EXPECT_EQ(pictureRows(), 1);

    // An item of another exam copied with the same picture number keeps its picture.
    const int other = addExam();
    insertRows(
        "ExamitemProvider",
        {row({{"examid", other}, {"question", "抄來的題"}, {"isimage", first.id}, {"Creatorid", 2100002}})});
    environment->workstation().advanceTicks(250);
    const PictureUpload::Result third =
        upload.upload(PictureUpload::StoredChoice, picture(Qt::blue, {800, 600}));
    ASSERT_EQ(third.step, PictureUpload::Done) << third.message.toStdString();
    // Two items now point to the first picture, so overwriting it would change the other exam's
    // item as well. The upload adds a row instead and moves just the current item to it: the old
    // number stays green for the other exam, and the new one is blue.
    EXPECT_FALSE(third.replaced);
    EXPECT_NE(third.id, first.id);
    EXPECT_EQ(CM1->CDSExamitem->integer(QStringLiteral("isimage")), third.id);
    EXPECT_EQ(storedColour(first.id), QColor(Qt::green));
    EXPECT_EQ(storedColour(third.id), QColor(Qt::blue));
    EXPECT_EQ(serverColumn("ExamitemProvider", "Select * from Examitem where examid = :Q1", "isimage",
                           {{"Q1", other}}),
              QVariantList{first.id});
}

TEST_P(PictureUploadTest, PassagesAndEssaysGetANewNumberForEveryUpload)
{
    const int examid = addExam(2100001, {{"FillQuiz", 1}, {"AnsQuiz", 1}});
    openExam(examid);
    PictureUpload upload(context());
    QStringList recent;
    QVariantList ids;
    // Two uploads of the same picture must still get two numbers. An essay text may already
    // mention the first number, so that row must not be overwritten.
    for (int i = 0; i < 2; ++i) {
        environment->workstation().advanceTicks(100);
        const PictureUpload::Result essay = upload.upload(PictureUpload::Essay, picture(Qt::yellow));
        ASSERT_EQ(essay.step, PictureUpload::Done) << essay.message.toStdString();
        EXPECT_EQ(essay.message,
                  QStringLiteral("圖片編號: %1 ，請將此圖形編號填在考題適當位置!").arg(essay.id));
        // The result carries two texts: messages holds the plain success notice, while message
        // tells the author which number to put into the question.
        EXPECT_EQ(essay.messages, QStringList{QStringLiteral("上傳圖片成功!")});
        recent << essay.recentUpload;
        ids << essay.id;
    }
    EXPECT_NE(ids[0], ids[1]);
    // The pieces are made to be appended one after another, so each ends with its own separator:
    // numbers 5 and 6 would read "5, 6, ".
    EXPECT_EQ(recent.join(QString()), QStringLiteral("%1, %2, ").arg(ids[0].toInt()).arg(ids[1].toInt()));

    environment->workstation().advanceTicks(100);
    const PictureUpload::Result fill = upload.upload(PictureUpload::Fill, picture(Qt::cyan));
    ASSERT_EQ(fill.step, PictureUpload::Done) << fill.message.toStdString();
    EXPECT_EQ(fill.message, QStringLiteral("圖片編號: %1 ，請將此圖編號填在考題適當位置!").arg(fill.id));
    EXPECT_EQ(fill.recentUpload, QStringLiteral("< %1 >  ").arg(fill.id));
    // Sorted by id the two essays come before the passage, so the categories read 1, 1, 0. This
    // relies on ids growing in upload order. Pictures of choice items have category 2, as the test
    // above shows.
    EXPECT_EQ(serverColumn("ExamImageProvider", "Select * from ExamImage where examid = :Q1 order by id",
                           "CFAcategory", {{"Q1", examid}}),
              (QVariantList{1, 1, 0}));
    EXPECT_EQ(serverColumn("ExamImageProvider", "Select * from ExamImage where examid = :Q1 order by id",
                           "creatorid", {{"Q1", examid}}),
              (QVariantList{2100001, 2100001, 2100001}));
}

TEST_P(PictureUploadTest, NothingIsWrittenForARefusedUpload)
{
    PictureUpload upload(context());
    // These cases must run before an exam is opened. The first has neither a picture nor an open
    // exam and must report the missing picture; the other two bring a picture of acceptable size,
    // so what stops them is the missing exam or item data.
    struct Case
    {
        PictureUpload::Member member;
        QImage picture;
        QString message;
    } cases[] = {
        {PictureUpload::Essay, QImage(), QStringLiteral("沒有可上傳之圖片!")},
        {PictureUpload::Fill, picture(Qt::red), QStringLiteral("請先開啟你的試卷資料庫!")},
        {PictureUpload::SettingPage, picture(Qt::red), QStringLiteral("題庫未開起資料!")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(upload.upload(c.member, c.picture).message, c.message);

    const int examid = addExam();
    addStoredItems(examid, 1);
    openItems(examid);
    EXPECT_EQ(upload.upload(PictureUpload::SettingPage, picture(Qt::red, {800, 600})).message,
              QStringLiteral("圖片大小超過 250 KB, 請縮小圖片!"));
    // A refusal must leave neither a picture row without an item nor an item pointing to a missing
    // picture, so both sides are checked.
    EXPECT_EQ(pictureRows(), 0);
    EXPECT_EQ(CM1->CDSExamitem->integer(QStringLiteral("isimage")), 0);
}

XUMEXAM_ON_BOTH_BACKENDS(PictureUploadTest);

} // namespace
