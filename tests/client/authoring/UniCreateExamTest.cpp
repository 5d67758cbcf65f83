/*
 * Exercises TFCreateExam, the page where a teacher makes an exam, stages and transfers its items,
 * adds pictures and imports items from text. A case seeds its rows, opens the page through
 * openPage and works its handlers, then compares what the page shows with what the server holds.
 * Edit1 carries the exam number that the commands act on, and CM1->Examid is the shared copy
 * checked beside it. Answers to questions are queued in dialogs before the call that asks them, so
 * moving such a line changes which box receives it.
 */
#include "UniCreateExam.h"
#include "AccessibleNameCheck.h"
#include "AuthoringFixture.h"
#include "dialogs/ModalInterceptor.h"
#include "forms/TypedText.h"
#include "ImportPanel.h"
#include "PictureFiles.h"
#include "PictureTool.h"
#include "ScreenFitCheck.h"

#include "text/TextFile.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class UniCreateExamTest : public AuthoringFixture
{
protected:
    // Configures the address of the symbol page, which the first case expects to be opened by
    // Label20Click. No other setting is passed in that map.
    void SetUp() override
    {
        startAuthoring(
            {}, {{QStringLiteral("authoring/symbolPage"), QStringLiteral("https://symbols.example.edu/")}});
    }
    // Shows the page and then activates it by hand, so the activation work is done when the caller
    // gets the pointer. The cases insert courses, exams and items before calling this, because
    // they expect the opened page to show them.
    std::unique_ptr<TFCreateExam> openPage()
    {
        auto page = std::make_unique<TFCreateExam>();
        page->show();
        page->FormActivate();
        return page;
    }
};

TEST_P(UniCreateExamTest, ThePageOpensOnTheTeachersExamsAndClosesBackToTheMenusDisplay)
{
    addCourse("1001", "解剖學");
    const int older = addExam();
    const int newest = addExam();
    // Stored items go to the newest exam alone, so finding 舊題1 in the paper view proves that the
    // page opened on that exam and not on the older one.
    addStoredItems(newest, 1);
    auto page = openPage();
    EXPECT_EQ(unnamedControls(*page), QStringList());
    // The fake workstation keeps the display modes in order: the first is the 1152 x 864 set on
    // opening, and the last, checked after BitBtn18, is the 1024 x 768 put back on closing.
    EXPECT_EQ(environment->workstation().displayModes().value(0), QSize(1152, 864));
    EXPECT_EQ(page->windowTitle(), QStringLiteral("教師命題頁面 |  使用者: 林志明 |   職號: 2100001"));
    EXPECT_EQ(page->DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(page->DBGrid1->model()->headerData(6, Qt::Horizontal).toString(),
              QStringLiteral("考試開始日期時間"));
    EXPECT_EQ(page->ComboBox3->itemText(0), QStringLiteral("1001"));
    EXPECT_TRUE(page->operationText().contains(QStringLiteral("我的試卷庫\n資料筆數: 2 筆")));
    EXPECT_TRUE(page->operationText().endsWith(QStringLiteral("可以對試卷屬性進行資料編輯!")));
    EXPECT_TRUE(page->paperView().contains(QStringLiteral("題目 舊題1")));

    // A row fills the setting area: 13:30 is slot 11, 75 minutes entry 4.
    EXPECT_EQ(page->Edit1->text(), QString::number(newest));
    EXPECT_EQ(page->ComboBox6->currentIndex(), 11);
    EXPECT_EQ(page->ComboBox7->currentIndex(), 4);
    EXPECT_FALSE(page->ComboBox5->isEnabled());
    // Moves from the newest exam to the older one. Both the number on the page and CM1->Examid
    // must follow, since other code reads the shared value.
    page->BitBtn7Click();
    EXPECT_EQ(page->Edit1->text(), QString::number(older));
    EXPECT_EQ(CM1->Examid, older);

    page->Label20Click();
    EXPECT_EQ(environment->workstation().openedUrls().value(0),
              QUrl(QStringLiteral("https://symbols.example.edu/")));
    page->BitBtn18->click();
    EXPECT_EQ(environment->workstation().displayModes().last(), QSize(1024, 768));
    EXPECT_FALSE(CM1->CDSXumexamid->isActive());
}

TEST_P(UniCreateExamTest, EveryPanelOfThePageFitsTheAuthoringDisplay)
{
    addCourse("1001", "解剖學");
    addStoredItems(addExam(), 3);
    auto page = openPage();
    expectFitsScreen(*page, ScreenSize::Authoring, "opened on the teacher's exams");
    page->BitBtn5Click();
    expectFitsScreen(*page, ScreenSize::Authoring, "the paper view");
    page->BitBtn2Click();
    page->BitBtn3Click();
    // The options and the custom panel at once, with the item panel below them: the tallest column.
    page->BitBtn4Click();
    // With either panel hidden the column would be shorter, and the measurement below would pass
    // without covering the case it is labelled with.
    ASSERT_TRUE(page->Panel2->isVisible() && page->Panel3->isVisible());
    expectFitsScreen(*page, ScreenSize::Authoring, "the options and the custom panel");
    page->BitBtn14Click();
    expectFitsScreen(*page, ScreenSize::Authoring, "the item list");
    page->BitBtn13Click();
    expectFitsScreen(*page, ScreenSize::Authoring, "the import panel");
    page->BitBtn17Click();
    expectFitsScreen(*page, ScreenSize::Authoring, "the special symbols");
}

TEST_P(UniCreateExamTest, AMainCourseExamIsMadeFromTheSettingAreaAndTheOptionsPanel)
{
    addCourse("1001", "解剖學");
    auto page = openPage();
    // Queued well ahead of its use: the first two boxes are a notice and a refusal, and the yes
    // goes to the confirmation that BitBtn20Click asks as the third box.
    dialogs->answerYes();
    page->BitBtn2Click();
    EXPECT_EQ(dialogs->texts().value(0),
              QStringLiteral("設定完考試科目, 類型... 後，請再按 [其它設定] 來產生新試卷編號!"));
    EXPECT_TRUE(page->BitBtn3->isEnabled());
    EXPECT_FALSE(page->BitBtn4->isEnabled());
    // Pressed while no course is chosen, to see the refusal. The choices below are made after it,
    // and BitBtn20Click then creates the exam from them.
    page->BitBtn3Click();
    EXPECT_EQ(dialogs->texts().value(1), QStringLiteral("請選擇科目!"));
    page->ComboBox3->setCurrentIndex(0);
    page->ComboBox4->setCurrentIndex(0);
    page->ComboBox5->setCurrentIndex(1);
    page->DateTimePicker1->setDate(QDate(2024, 5, 2));
    page->ComboBox6->setCurrentIndex(0);
    page->ComboBox7->setCurrentIndex(9);
    // Puts the five flags on entry 0 so that none is left unset, and then moves ComboChoice alone
    // to entry 1. The result is an exam with a choice part and no fill-in part, which is why
    // BitBtn12 ends up enabled and BitBtn15 disabled.
    for (QComboBox *flag :
         {page->ComboChoice, page->ComboFill, page->ComboAns, page->ComboEmail, page->ComboCheck})
        flag->setCurrentIndex(0);
    page->ComboChoice->setCurrentIndex(1);
    page->BitBtn20Click();
    EXPECT_EQ(dialogs->texts().value(2), QStringLiteral("新試卷各項設定皆已確定完成嗎?"));
    const int examid = page->Edit1->text().toInt();
    // toInt() gives 0 for an empty or non-numeric field, so this stops the case before the query
    // when no exam number was produced.
    ASSERT_GT(examid, 0);
    EXPECT_EQ(serverTexts("XumexamidProvider", "Select * from XumExamid where examid = :Q1", "examtype",
                          {{"Q1", examid}}),
              QStringList{"期末考"});
    EXPECT_TRUE(page->operationText().endsWith(QStringLiteral("新增試卷\n可以對試卷資料編輯!")));
    EXPECT_TRUE(page->BitBtn12->isEnabled());
    EXPECT_FALSE(page->BitBtn15->isEnabled());
    EXPECT_FALSE(page->Panel2->isVisible());
}

TEST_P(UniCreateExamTest, ItemsAreStagedTypedAndTransferredFromThePage)
{
    const int examid = addExam();
    // Marks the second staged row with a negative isimage while the first keeps the fixture's
    // value. That one row makes ComboPicture read 是 at ItemLast, and it is the 1 item counted as
    // needing a picture after the transfer.
    addStaged(examid, 2, [](int i, QVariantMap &r) {
        if (i == 2)
            r.insert("isimage", -20);
    });
    auto page = openPage();
    page->Edit1->setText(QString::number(examid));
    page->BitBtn12Click();
    EXPECT_EQ(dialogs->texts(),
              QStringList({QStringLiteral("試卷編號[ %1 ]尚未轉成正式試卷，有暫存試題 2 題").arg(examid),
                           "目前暫存試卷總分為: 8.00"}));
    EXPECT_EQ(page->DBMemo1->toPlainText(), QStringLiteral("題目1"));
    EXPECT_EQ(page->Label21->text(), QStringLiteral("目前在 1 筆，共有 2 筆"));
    page->ItemLast->click();
    EXPECT_EQ(page->ComboPicture->currentText(), QStringLiteral("是"));
    // Changes the current row, reached by ItemLast; the save must write that row and leave 題目1 as
    // it was, which stagedQuestions checks in order.
    page->DBMemo1->setPlainText(QStringLiteral("改寫的題目"));
    page->BitBtn24Click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("暫存成功!"));
    EXPECT_EQ(stagedQuestions(examid), QStringList({"題目1", "改寫的題目"}));
    // A picture cannot be added while the items are still staged. The same handler works further
    // down, after the transfer has turned them into stored items.
    page->BitBtn28Click();
    EXPECT_EQ(dialogs->texts().takeLast(), QStringLiteral("目前編輯模式不能加入圖形!"));

    dialogs->answerYes();
    // Boxes 0 to 3 belong to the opening (two), the save and the refused picture, so mid(4) holds
    // just the transfer: its question, its success and the count of items waiting for pictures.
    page->BitBtn25Click();
    EXPECT_EQ(dialogs->texts().mid(4),
              QStringList({"轉成正式試卷後，若有試題有圖片務必將圖片逐題載入!\r\n你確定要轉成正式試卷嗎?",
                           "選擇試題轉檔成功!", "共計有 1 筆試題需逐題加入圖片"}));
    EXPECT_EQ(storedQuestions(examid), QStringList({"題目1", "改寫的題目"}));
    // Asserted because the picture steps below work on this entry; with an empty list they would
    // have no item to attach to.
    ASSERT_EQ(page->ListBox1->count(), 1);
    EXPECT_EQ(page->DBMemo1->toPlainText(), QStringLiteral("改寫的題目"))
        << "the item needing a picture is current";
    EXPECT_TRUE(page->operationText().contains(QStringLiteral("轉入我的試卷\n共計 1 筆試題需加入圖片")));
    EXPECT_FALSE(page->BitBtn14->isEnabled());

    // The picture tool opens for the item that needs a picture; an 800 x 600 picture is too big here.
    EXPECT_TRUE(page->Panel8->isVisible());
    // The two files share colour and format and differ in pixel size, so the refusal of the first
    // and the acceptance of the second come from the size. Both lie in the case's working folder.
    const QDir folder(environment->settings().workingFolder().path());
    const QString big = pictureFile(folder, QStringLiteral("big.jpg"), {800, 600}, "JPG");
    const QString fits = pictureFile(folder, QStringLiteral("fits.jpg"), {640, 480}, "JPG");
    // Replaces the file dialog with a function returning a fixed path. It captures the path by
    // value, so it stays valid for as long as the panel keeps it.
    page->Panel8->chooseFile = [big] { return big; };
    page->BitBtn28Click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("圖片大小超過 250 KB, 請縮小圖片!"));
    // A refused file must leave no picture behind, otherwise the upload below could send one that
    // was turned down.
    EXPECT_TRUE(page->Panel8->picture().isNull());
    page->Panel8->chooseFile = [fits] { return fits; };
    page->Panel8->SelectButton->click();
    ASSERT_FALSE(page->Panel8->picture().isNull());
    // Counts the boxes already shown, so that mid(shown) below isolates those of the upload: the
    // same success text twice.
    const int shown = dialogs->texts().size();
    page->BitBtn29Click();
    EXPECT_EQ(dialogs->texts().mid(shown), QStringList({"圖片上傳成功!", "圖片上傳成功!"}));
    // Reads the column back in id order, where index 1 is the second item, the one staged with
    // -20. After the upload it holds a number above 0, the page shows that same number, and the
    // item leaves ListBox1.
    const QVariantList isimage =
        serverColumn("ExamitemProvider", "Select * from Examitem where examid = :Q1 order by id", "isimage",
                     {{"Q1", examid}});
    EXPECT_GT(isimage.value(1).toInt(), 0);
    EXPECT_EQ(page->DBEditImage->text(), isimage.value(1).toString());
    EXPECT_EQ(page->ComboPicture->currentText(), QStringLiteral("是"));
    EXPECT_EQ(page->ListBox1->count(), 0);
}

TEST_P(UniCreateExamTest, TheImportPanelLoadsStripsAndUploadsAFileIntoTheStagedRows)
{
    const int examid = addExam();
    addStaged(examid, 1);
    const QDir folder(environment->settings().workingFolder().path());
    const QString path = folder.filePath(QStringLiteral("items.txt"));
    // Eight lines with one blank among them, in a looser style than the form's own: three-digit
    // number, bracketed letters, lower-case "ans". The blank is dropped, so 7 lines make 1 item.
    ASSERT_TRUE(TextFile::writeUtf8(
        path, QStringLiteral("001 匯入題\n(A) 甲\n(B) 乙\n\n(C) 丙\n(D) 丁\nans d\nSco 2\n")));
    auto page = openPage();
    // Comes before BitBtn12Click on purpose: the import stays shut until an exam's staged items
    // have been opened, and the panel must remain hidden.
    page->BitBtn13Click();
    EXPECT_EQ(dialogs->texts().takeLast(), QStringLiteral("請按下[選擇題命題]後再使用!"));
    EXPECT_FALSE(page->Panel9->isVisible());
    page->Edit1->setText(QString::number(examid));
    page->BitBtn12Click();
    page->BitBtn13Click();
    ASSERT_TRUE(page->Panel9->isVisible());
    EXPECT_TRUE(page->operationText().endsWith(QStringLiteral("匯入試題")));
    EXPECT_EQ(page->Panel9->Memo->toPlainText().split('\n').size(), 16) << "the example is preset";

    page->Panel9->chooseTextFile = [path] { return path; };
    page->Panel9->LoadButton->click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("共有 7 列 |可載入試題 1 題!"));
    // Numbers and labels go together with the blank behind them, so "001 匯入題" becomes "匯入題" and
    // "Sco 2" becomes "2". A second strip finds no item number and is refused.
    page->Panel9->StripButton->click();
    EXPECT_EQ(page->Panel9->Memo->toPlainText(), QStringLiteral("匯入題\n甲\n乙\n丙\n丁\nd\n2"));
    page->Panel9->StripButton->click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("輸入試題編號格式有誤，或無須再去標，請檢查!"));
    // A word processor's non-breaking space after a score is found, and the box kept as it was.
    const QString stripped = page->Panel9->Memo->toPlainText();
    const QString hidden = QStringLiteral("001 匯入題\n(A) 甲\n(B) 乙\n(C) 丙\n(D) 丁\nans d\nSco 2\u00a0");
    page->Panel9->Memo->setPlainText(hidden);
    page->Panel9->StripButton->click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("匯入題\r\n該題配分可能有隱藏碼，請修正! "));
    EXPECT_EQ(typedText(*page->Panel9->Memo), hidden);
    page->Panel9->Memo->setPlainText(stripped);
    // Answers the question whether to add to the 1 item already staged. The new item then follows
    // the old one, giving 2 in the closing box, in stagedQuestions and in the grid.
    dialogs->answerYes();
    page->Panel9->UploadButton->click();
    const QStringList shown = dialogs->texts();
    // Takes the last three boxes, since the number before them depends on the load and strip steps
    // above.
    EXPECT_EQ(shown.mid(shown.size() - 3),
              QStringList(
                  {"該試卷已有 1 題試題，要新增試題嗎?", "本次上傳 1 題試題",
                   "本暫存試卷已具 2 題試題\r\n若該試卷有圖片試題，請務必在轉入正式試題後繼續上傳試題圖片"}));
    EXPECT_FALSE(page->Panel9->isVisible());
    EXPECT_EQ(stagedQuestions(examid), QStringList({"題目1", "匯入題"}));
    EXPECT_EQ(page->DBGrid2->model()->rowCount(), 2);
    EXPECT_EQ(unnamedControls(*page), QStringList());
}

TEST_P(UniCreateExamTest, TheFillInAndEssayCommandsOpenTheirEditorsForAnExamWithThatPart)
{
    // The exam is given a fill-in part and no essay part, so one of the two commands must open its
    // editor and the other must refuse with a box.
    const int examid = addExam(2100001, {{"FillQuiz", 1}});
    auto page = openPage();
    ASSERT_EQ(page->Edit1->text(), QString::number(examid));
    QStringList opened;
    // Has to exist before the commands run, because a modal editor would otherwise wait for a
    // user. It notes the title of what opens, so the list proves that one editor came up and the
    // essay one did not.
    const ModalInterceptor interceptor([&](QDialog &shown) { opened << shown.windowTitle(); });
    page->BitBtn15Click();
    page->BitBtn16Click();
    EXPECT_EQ(opened, QStringList{"填充題命題頁面"});
    EXPECT_EQ(dialogs->texts(), QStringList{"問答題設定未符合!"});
    EXPECT_EQ(CM1->Examid, examid);
}

TEST_P(UniCreateExamTest, AnotherTeachersPaperNeedsItsCreatorsStaffNumber)
{
    // Exam and item belong to 2100002, while the page is opened by teacher 2100001.
    const int examid = addExam(2100002);
    addStoredItems(examid, 1, 2100002);
    auto page = openPage();
    // One call of BitBtn9Click asks for two texts, the staff number and then the exam number, and
    // the answers are taken in that order. Here the number is the user's own and not the
    // creator's, so the paper view stays empty.
    dialogs->answerText(QStringLiteral("2100001"));
    dialogs->answerText(QString::number(examid));
    page->BitBtn9Click();
    EXPECT_TRUE(page->Panel4->isVisible());
    EXPECT_EQ(page->paperView(), QString());
    dialogs->answerText(QStringLiteral("2100002"));
    dialogs->answerText(QString::number(examid));
    page->BitBtn9Click();
    EXPECT_TRUE(page->paperView().contains(QStringLiteral("題目 舊題1")));
    EXPECT_EQ(MyExamid, QString::number(examid));
    // One answer is enough here: the unchanged preset ends the command at its first box. The total
    // is 2 + 2 + 1 = 5 boxes.
    dialogs->answerText(QStringLiteral("****"));
    page->BitBtn9Click();
    EXPECT_EQ(dialogs->shown().size(), 5) << "the preset left stops at the first box";
}

XUMEXAM_ON_BOTH_BACKENDS(UniCreateExamTest);

} // namespace
