/*
 * Runs a teacher's picture library from opening through narrowing, viewing, deleting and leaving,
 * checking both the client's picture dataset and the rows on the server. The library and the
 * viewer meet in the shared CM1 object: the viewer's exam and picture numbers are put there, and
 * closing it changes which pictures the dataset holds. The steps build on one another, so their
 * order matters.
 */
#include "ExamImageLibrary.h"
#include "AuthoringFixture.h"
#include "PictureViewer.h"

#include "../exam/PictureRows.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

class ExamImageLibraryTest : public AuthoringFixture
{
protected:
    void addPictures(int examid, int count, int creator = 2100001)
    {
        QVector<QVariantMap> rows;
        for (int i = 0; i < count; ++i)
            rows << row({{"examid", examid},
                         {"imagecode", ++code},
                         {"creatorid", creator},
                         {"CFAcategory", 2},
                         {"image", bitmap(QColor(10 * i, 0, 0))}});
        insertRows("ExamImageProvider", rows);
    }
    // Carries on across calls, so the nine pictures of the three batches get image codes 1 to 9
    // without a repeat.
    int code = 0;
};

TEST_P(ExamImageLibraryTest, FiveAreListedAndTheViewerLeavesAllOfItsExam)
{
    CM1->TeacherName = QStringLiteral("林志明");
    addPictures(71, 4);
    addPictures(72, 3);
    addPictures(71, 2, 2100002);
    ExamImageLibrary library(context());
    EXPECT_EQ(library.caption(true), QStringLiteral("我的試題用圖庫頁面  教師職號: 2100001   姓名: 林志明"));
    ASSERT_EQ(library.openMine().step, ExamImageLibrary::Done);
    ClientDataSet &pictures = *CM1->CDSExamImage;
    // Teacher 2100001 owns seven pictures here, 4 of exam 71 and 3 of exam 72, yet five are
    // listed. The other two rows of exam 71 belong to 2100002.
    EXPECT_EQ(pictures.recordCount(), 5);
    EXPECT_EQ(
        library.caption(true),
        QStringLiteral("我的試題用圖庫頁面  教師職號: 2100001   姓名: 林志明  目前資料在 1 / 共有 5  筆"));
    EXPECT_EQ(library.currentPicture().size(), QSize(8, 6));

    EXPECT_EQ(library.narrow(QStringLiteral("7x")).message, QStringLiteral("試卷編號須為數字!"));
    EXPECT_EQ(library.narrow(QStringLiteral(" ")).step, ExamImageLibrary::Nothing);
    ASSERT_EQ(library.narrow(QStringLiteral(" 72 ")).step, ExamImageLibrary::Done);
    // Narrowing works within the five listed: 4 of exam 71 leave room for 1 of exam 72, although
    // the server holds three of those.
    EXPECT_EQ(pictures.recordCount(), 1);
    EXPECT_EQ(pictures.integer(QStringLiteral("examid")), 72);

    // Opening again drops the narrowing to exam 72, so the current row is one of exam 71 when the
    // viewer is prepared.
    ASSERT_EQ(library.openMine().step, ExamImageLibrary::Done);
    ASSERT_TRUE(library.prepareViewer());
    EXPECT_TRUE(CM1->ViewImage);
    EXPECT_EQ(CM1->Examid, 71);
    EXPECT_EQ(CM1->Showimgid, pictures.integer(QStringLiteral("id")));
    EXPECT_FALSE(library.prepareViewer()) << "the viewer is open from here already";
    EXPECT_TRUE(PictureViewer(context()).close().isEmpty());
    EXPECT_FALSE(CM1->ViewImage);
    EXPECT_EQ(pictures.recordCount(), 4) << "all of the teacher's pictures of exam 71";

    const int deleted = pictures.integer(QStringLiteral("id"));
    EXPECT_EQ(library.deleteCurrent(no).step, ExamImageLibrary::Nothing);
    EXPECT_EQ(library.deleteCurrent(yes).step, ExamImageLibrary::Done);
    EXPECT_TRUE(
        serverColumn("ExamImageProvider", "Select * from ExamImage where id = :Q1", "id", {{"Q1", deleted}})
            .isEmpty());

    pictures.edit();
    pictures.setValue(QStringLiteral("examid"), 73);
    // Read while the dataset is open, because leave() closes it. The edit is deliberately left
    // unposted: finding 73 on the server shows that leaving saves it.
    const int moved = pictures.integer(QStringLiteral("id"));
    EXPECT_TRUE(library.leave().isEmpty());
    EXPECT_FALSE(pictures.isActive());
    EXPECT_EQ(serverColumn("ExamImageProvider", "Select * from ExamImage where id = :Q1", "examid",
                           {{"Q1", moved}}),
              QVariantList{73});
}

XUMEXAM_ON_BOTH_BACKENDS(ExamImageLibraryTest);

} // namespace
