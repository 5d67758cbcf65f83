/*
 * Takes the choice item editor through moving, saving, adding up and uploading a picture, all on
 * two stored items. The form works on the exam already open in the shared module, so the test sets
 * the exam number and opens the exam row before activating it. Box texts are checked by position,
 * in the order of the commands.
 */
#include "UniFChoice.h"
#include "AccessibleNameCheck.h"
#include "AuthoringFixture.h"
#include "PictureFiles.h"
#include "PictureTool.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class UniFChoiceTest : public AuthoringFixture
{
};

TEST_P(UniFChoiceTest, TheFormShowsEachStoredItemAndSavesTheTypedOne)
{
    const int examid = addExam();
    addStoredItems(examid, 2);
    CM1->Examid = examid;
    // The window title takes the course name from this row, so the data set has to be open before
    // FormActivate runs.
    CM1->CDSXumexamid->setCommandText(QStringLiteral("Select * from xumexamid where examid = :Q1"));
    CM1->CDSXumexamid->setParam(QStringLiteral("Q1"), examid);
    ASSERT_TRUE(CM1->CDSXumexamid->open());
    TFChoice form;
    form.show();
    form.FormActivate();
    EXPECT_EQ(unnamedControls(form), QStringList());
    EXPECT_EQ(form.windowTitle(),
              QStringLiteral("試卷編號: %1  科目: 解剖學  格式: 選擇題 第 1 / 2 筆").arg(examid));
    form.NavNext->click();
    EXPECT_EQ(form.DBMemo1->toPlainText(), QStringLiteral("舊題2"));
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("第 2 / 2 筆")));

    // A score that is not a number is refused with a message. The second item is current here, so
    // the 7 saved next belongs to it.
    form.DBEdit8->setText(QStringLiteral("七"));
    form.BitBtn2Click();
    EXPECT_EQ(dialogs->texts().value(0), QStringLiteral("配分須為數字!"));
    form.DBEdit8->setText(QStringLiteral("7"));
    form.BitBtn2Click();
    EXPECT_EQ(dialogs->texts().value(1), QStringLiteral("資料已上傳更新!"));
    // The total covers both items: 7 for the one just saved and 5 for the untouched first one give
    // 12.00.
    form.BitBtn4Click();
    EXPECT_EQ(dialogs->texts().value(2), QStringLiteral("選擇題試卷總分為: 12.00"));

    // The same 800 x 600 picture the exam-setting page refuses is taken here.
    const QDir folder(environment->settings().workingFolder().path());
    const QString big = pictureFile(folder, QStringLiteral("big.jpg"), {800, 600}, "JPG");
    form.Panel1->chooseFile = [big] { return big; };
    form.BitBtn5Click();
    ASSERT_EQ(form.Panel1->picture().size(), QSize(800, 600));
    form.BitBtn6Click();
    EXPECT_EQ(dialogs->texts().value(3), QStringLiteral("圖片上傳成功!"));
    EXPECT_GT(form.DBEdit7->text().toInt(), 0);
    EXPECT_EQ(form.Panel1->picture().size(), QSize(800, 600)) << "the stored picture is shown";
    // The first item has no picture, so moving to it must empty the panel; otherwise the second
    // item's picture would seem to belong to it.
    form.NavFirst->click();
    EXPECT_TRUE(form.Panel1->picture().isNull());

    form.BitBtn7->click();
    EXPECT_FALSE(CM1->CDSExamitem->isActive());
}

XUMEXAM_ON_BOTH_BACKENDS(UniFChoiceTest);

} // namespace
