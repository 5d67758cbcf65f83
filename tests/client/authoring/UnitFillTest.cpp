/*
 * Checks the fill-in editor, in which the passage itself is the control: selecting a marker picks
 * a blank, and double-clicking a media or picture number shows what it refers to. The first test
 * starts from a stored passage, chooses and saves a blank, then follows the three kinds of number.
 * The second loads a passage from a text file and uploads a picture for it. A fake browser records
 * the addresses requested, so no media is fetched. Both tests open the exam before activating the
 * form.
 */
#include "UnitFill.h"
#include "AccessibleNameCheck.h"
#include "AuthoringFixture.h"
#include "dialogs/ModalInterceptor.h"
#include "MediaPanel.h"
#include "PaperTextBox.h"
#include "PictureFiles.h"
#include "PictureTool.h"
#include "text/TextFile.h"
#include "UniSHowImg.h"

#include "../exam/FakeWebView.h"
#include "../exam/PictureRows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class UnitFillTest : public AuthoringFixture
{
protected:
    // Memo1DblClick acts on the current selection, so the word is selected first. A failed
    // assertion leaves only this helper, not the calling test, but the double click is then
    // skipped.
    void doubleClick(TFFill &form, const QString &word)
    {
        ASSERT_TRUE(form.Memo1->selectFirst(word)) << word.toStdString();
        form.Memo1DblClick();
    }
    // Has to be declared before the scope that refers to it: members are built in this order and
    // destroyed in reverse, so the browser outlives the scope.
    FakeBrowser browser;
    FakeBrowserScope fakeBrowsers{browser};
};

TEST_P(UnitFillTest, BlanksAreChosenFromThePassageStoredAndSavedAndItsMarkersPreviewed)
{
    const int examid = addExam(2100001, {{"FillQuiz", 1}});
    insertRows("ExamImageProvider",
               {row({{"examid", examid}, {"imagecode", 1}, {"image", bitmap(Qt::red)}})});
    // The server assigns the picture's id, so it is read back before the passage that has to
    // mention it is written.
    const int picture = serverColumn("ExamImageProvider", "Select * from ExamImage where imagecode = 1", "id")
                            .value(0)
                            .toInt();
    insertRows("ExamFillItemProvider",
               {row({{"Examid", examid},
                     {"FillQuestion",
                      QStringLiteral("甲___(12)_____乙\n觀看 V15 與 p3\n圖 %1 在此").arg(picture)}})});
    openExam(examid);
    TFFill form;
    form.show();
    form.FormActivate();
    EXPECT_EQ(unnamedControls(form), QStringList());
    EXPECT_EQ(form.Label1->text(), QStringLiteral("試卷編號: %1  科目: 解剖學  格式: 填充題").arg(examid));
    EXPECT_EQ(form.ComboBox1->count(), 100);
    EXPECT_EQ(form.ListBox1->count(), 100);

    // Selecting the marker for (12) chooses blank 12. Selecting ordinary text afterwards must
    // leave that choice alone, or a stray click would send the answer to another blank.
    ASSERT_TRUE(form.Memo1->selectFirst(QStringLiteral("___(12)_____")));
    form.Memo1MouseUp();
    EXPECT_EQ(form.chosenBlank(), 12);
    ASSERT_TRUE(form.Memo1->selectFirst(QStringLiteral("乙")));
    form.Memo1MouseUp();
    EXPECT_EQ(form.chosenBlank(), 12);
    form.Edit1->setText(QStringLiteral("心室"));
    form.Edit2->setText(QStringLiteral("4"));
    form.BitBtn2Click();
    // List rows count from 0, so blank 12 is row 11. Storing it moves the choice on to blank 13,
    // ready for the next answer.
    EXPECT_EQ(form.ListBox1->item(11)->text(), QStringLiteral("(12) 心室 [4]"));
    EXPECT_EQ(form.chosenBlank(), 13);
    EXPECT_EQ(form.Edit3->text(), QStringLiteral("4.00"));
    form.ListBox1->setCurrentRow(11);
    form.ListBox1Click();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("心室"));
    form.BitBtn3Click();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("資料已存檔更新!")});

    doubleClick(form, QStringLiteral("V15"));
    doubleClick(form, QStringLiteral("p3"));
    // V15 becomes a video address and p3 a picture address. The blank page in between clears the
    // video before the picture is loaded.
    EXPECT_EQ(browser.loads,
              QStringList({"http://localhost:81/V15.mp4", "about:blank", "http://localhost:81/p3.jpg"}));
    EXPECT_TRUE(form.Media->isVisible());
    QStringList viewed;
    const ModalInterceptor interceptor([&](QDialog &shown) { viewed << shown.windowTitle(); });
    // A bare number is a stored picture and opens in a dialog, not in the media panel. The panel
    // must be hidden, and the number noted in the shared module.
    doubleClick(form, QString::number(picture));
    EXPECT_FALSE(form.Media->isVisible());
    EXPECT_EQ(CM1->Showimgid, picture);
    EXPECT_EQ(CM1->FillPicArray[1], picture);
    EXPECT_EQ(viewed.size(), 1);

    form.BitBtn6->click();
    // Only blank 12 was given points, so the total left behind on closing is its 4.
    EXPECT_DOUBLE_EQ(CM1->ScoreF, 4.0);
}

TEST_P(UnitFillTest, APassageIsLoadedFromATextFileAndAPictureUploadedForIt)
{
    const int examid = addExam(2100001, {{"FillQuiz", 1}});
    openExam(examid);
    TFFill form;
    form.show();
    form.FormActivate();
    const QDir folder(environment->settings().workingFolder().path());
    const QString text = folder.filePath(QStringLiteral("passage.txt"));
    // The second line holds only spaces and the third is empty. Both are dropped on loading, which
    // leaves two of the four lines.
    ASSERT_TRUE(TextFile::writeUtf8(text, QStringLiteral("第一行\n   \n\n第二行___(1)_____\n")));
    form.chooseTextFile = [text] { return text; };
    form.BitBtn1Click();
    EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("第一行\n第二行___(1)_____"));

    form.BitBtn4Click();
    EXPECT_TRUE(form.Panel1->isVisible());
    // The mixed-case ending checks that the file is accepted whatever the case of its extension.
    const QString jpeg = pictureFile(folder, QStringLiteral("photo.Jpg"), {640, 480}, "JPG");
    form.Panel1->chooseFile = [jpeg] { return jpeg; };
    form.Panel1->SelectButton->click();
    EXPECT_EQ(form.Panel1->picture().size(), QSize(640, 480));
    form.Panel1->UploadButton->click();
    const int id = serverColumn("ExamImageProvider", "Select * from ExamImage where examid = :Q1", "id",
                                {{"Q1", examid}})
                       .value(0)
                       .toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(form.Edit4->text(), QStringLiteral("剛上傳圖(影)片編號:< %1 >  ").arg(id));
    // The number comes first, with the request to put it in the passage, and the success message
    // second. The panel is then emptied, ready for another picture.
    EXPECT_EQ(dialogs->texts(),
              QStringList({QStringLiteral("圖片編號: %1 ，請將此圖編號填在考題適當位置!").arg(id),
                           QStringLiteral("上傳圖片成功!")}));
    EXPECT_TRUE(form.Panel1->picture().isNull());
}

XUMEXAM_ON_BOTH_BACKENDS(UnitFillTest);

} // namespace
