/*
 * Drives the bank search panel inside the real exam page: searching, ticking found items, adding
 * them to the staged rows and switching the source. Each test gets its page from stagingPage, then
 * sets widgets and clicks buttons or calls the double-click slots itself. The result box Memo2,
 * the tick list and the add button's count must stay in step, and the staged rows are read back
 * from the server at the end of the path. Message boxes are answered and recorded by the fixture's
 * dialogs.
 */
#include "BankSearchPanel.h"
#include "AccessibleNameCheck.h"
#include "AuthoringFixture.h"
#include "dialogs/ModalInterceptor.h"
#include "PaperTextBox.h"
#include "UniCreateExam.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class BankSearchPanelTest : public AuthoringFixture
{
protected:
    // The page with exam in staging mode, its staged rows of the teacher and three bank items
    // about the heart, the second with picture.
    std::unique_ptr<TFCreateExam> stagingPage(int examid, int picture = 0)
    {
        // The bank rows go in before the page exists, so the exam and any picture they refer to
        // must be created earlier. Only the second item carries the picture; 0 leaves it without
        // one.
        QVector<QVariantMap> bank;
        for (int i = 1; i <= 3; ++i)
            bank << row({{"course", "醫學(一)"},
                         {"Question", QStringLiteral("心臟題%1").arg(i)},
                         {"Answer", "A"},
                         {"score", 2.0},
                         {"isimage", i == 2 ? picture : 0}});
        insertRows("NaExamProvider", bank);
        auto page = std::make_unique<TFCreateExam>();
        // The page has to be shown because Qt's isVisible is false for a child of a hidden window,
        // and a test asks that of the code panel.
        page->show();
        page->FormActivate();
        // The exam's id must be in the edit field before the click that opens the exam.
        page->Edit1->setText(QString::number(examid));
        page->BitBtn12Click();
        return page;
    }
    static void doubleClick(PaperTextBox *box, const QString &lineStart, const QString &word)
    {
        // Leaves the word selected, as a real double click does, but sends no event; the caller
        // runs ResultsDblClick afterwards. Searching from the start of the labelled line keeps the
        // same digits further up from being found.
        QTextCursor line = box->document()->find(lineStart);
        QTextCursor found = box->document()->find(word, line.selectionStart());
        box->setTextCursor(found);
    }
};

TEST_P(BankSearchPanelTest, FoundItemsAreTickedAndAddedToTheStagedRowsFromThePage)
{
    const int examid = addExam();
    addStaged(examid, 5);
    auto page = stagingPage(examid);
    BankSearchPanel &panel = *page->Panel10;
    EXPECT_EQ(unnamedControls(*page), QStringList());
    EXPECT_EQ(panel.AddButton->text(), QStringLiteral("加入勾選題(0)"));
    panel.Keyword1->setText(QStringLiteral("心臟"));
    panel.SearchButton->click();
    // Fatal, because the items are dereferenced below and item() returns null for a row that does
    // not exist.
    ASSERT_EQ(panel.TickList->count(), 3);
    EXPECT_EQ(page->Memo2->toPlainText().count(QStringLiteral("試題編號: ")), 3);
    // After a search the first hit is marked together with its label; a later tick marks the
    // number alone.
    EXPECT_EQ(page->Memo2->textCursor().selectedText(),
              QStringLiteral("試題編號: ") + panel.TickList->item(0)->text());
    EXPECT_TRUE(page->operationText().endsWith(QStringLiteral("查詢國考題庫\n計有: 3 筆資料符合")));

    // The first double click ticks all three items, the second clears them.
    panel.TickListDblClick();
    EXPECT_EQ(panel.AddButton->text(), QStringLiteral("加入勾選題(3)"));
    panel.TickListDblClick();
    EXPECT_EQ(panel.AddButton->text(), QStringLiteral("加入勾選題(0)"));
    panel.AddButton->click();
    EXPECT_EQ(dialogs->texts().takeLast(), QStringLiteral("請選擇欲加入之試題編號!"));
    panel.TickList->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(page->Memo2->textCursor().selectedText(), panel.TickList->item(1)->text());
    EXPECT_EQ(panel.AddButton->text(), QStringLiteral("加入勾選題(1)"));
    // With only one of three ticked, the double click fills up the rest and does not clear: the
    // count goes from 1 to 3.
    panel.TickListDblClick();
    EXPECT_EQ(panel.AddButton->text(), QStringLiteral("加入勾選題(3)"));

    // Remembers how many boxes were shown so far, so that only those of this click are compared.
    const int shown = dialogs->texts().size();
    panel.AddButton->click();
    EXPECT_EQ(dialogs->texts().mid(shown),
              QStringList({"試題已成功加入暫存試卷，目前已有 8 試題!", "暫存成功!"}));
    // Five rows staged at the start and three added make eight; the ticks are used up and the
    // button is back at 0.
    EXPECT_EQ(stagedQuestions(examid).size(), 8);
    EXPECT_EQ(panel.AddButton->text(), QStringLiteral("加入勾選題(0)"));
    // The log keeps the caption as it was when clicked, with 3, although the button already shows
    // 0.
    EXPECT_TRUE(page->operationText().contains(QStringLiteral("加入勾選題(3)")));
    EXPECT_EQ(page->Label21->text(), QStringLiteral("目前在 8 筆，共有 8 筆"));
}

TEST_P(BankSearchPanelTest, TheSourceSelectorAdaptsTheBoxesAndANewExamClearsTheJoiners)
{
    addCourse("1001", "解剖學");
    const int examid = addExam();
    auto page = stagingPage(examid);
    BankSearchPanel &panel = *page->Panel10;
    const struct
    {
        BankSearch::Source source;
        bool joiners, laterKeywords, codePanel;
    } cases[] = {
        {BankSearch::SharedBank, false, true, true},     {BankSearch::NationalBank, true, true, false},
        {BankSearch::ExamItems, true, false, false},     {BankSearch::MyItems, true, true, false},
        {BankSearch::CategoryItems, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.source));
        // Filled again in each round because switching to ExamItems empties it, which the last
        // expectation of the loop checks.
        panel.Keyword1->setText(QStringLiteral("心臟"));
        panel.SourceBox->setCurrentIndex(c.source);
        // Called directly, so the round does not depend on a signal; Qt emits currentIndexChanged
        // only when the index really changes.
        panel.SourceChange();
        EXPECT_EQ(panel.Joiner1->isEnabled(), c.joiners);
        EXPECT_EQ(panel.Joiner2->isEnabled(), c.joiners);
        EXPECT_EQ(panel.Keyword2->isEnabled(), c.laterKeywords);
        EXPECT_EQ(panel.Keyword3->isEnabled(), c.laterKeywords);
        EXPECT_EQ(panel.CodePanel->isVisible(), c.codePanel);
        EXPECT_EQ(panel.Keyword1->text().isEmpty(), c.source == BankSearch::ExamItems);
    }
    panel.SourceBox->setCurrentIndex(BankSearch::SharedBank);
    panel.SourceChange();
    // Closing the code panel also leaves the shared bank: the selector falls back to the national
    // bank.
    panel.CodeClose->click();
    EXPECT_FALSE(panel.CodePanel->isVisible());
    EXPECT_EQ(panel.SourceBox->currentIndex(), int(BankSearch::NationalBank));

    page->BitBtn2Click();
    // Index -1 is Qt's value for a combo box with nothing chosen.
    EXPECT_EQ(panel.Joiner1->currentIndex(), -1);
    EXPECT_EQ(panel.Joiner2->currentIndex(), -1);
}

TEST_P(BankSearchPanelTest, ADoubleClickedNumberTicksItsItemOrShowsItsPicture)
{
    const int examid = addExam();
    // With six pictures against three bank items, the last picture's id differs from the items'
    // ids if both tables count from 1, so the two kinds of number are not confused in the result
    // text.
    QVector<QVariantMap> pictures(6, row({{"examid", examid}, {"creatorid", 2100001}, {"CFAcategory", 1}}));
    insertRows("ExamImageProvider", pictures);
    const int picture = serverColumn("ExamImageProvider", "Select * from Examimage where examid = :Q1", "id",
                                     {{"Q1", examid}})
                            .last()
                            .toInt();
    auto page = stagingPage(examid, picture);
    BankSearchPanel &panel = *page->Panel10;
    // The keyword fits the second item only, the one stagingPage gave the picture.
    panel.Keyword1->setText(QStringLiteral("心臟題2"));
    panel.SearchButton->click();
    ASSERT_EQ(panel.TickList->count(), 1);
    const QString id = panel.TickList->item(0)->text();
    QStringList viewers;
    // Declared after viewers, which it writes to, and kept to the end of the test so that it
    // covers both double clicks.
    const ModalInterceptor interceptor([&](QDialog &shown) { viewers << shown.objectName(); });

    doubleClick(page->Memo2, QStringLiteral("試題編號: "), id);
    panel.ResultsDblClick();
    EXPECT_EQ(panel.TickList->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(viewers.isEmpty()) << "an id line only ticks";

    // The same slot now meets a number on a picture line, so it opens one dialog and passes the
    // picture's id on in CM1->Showimgid.
    doubleClick(page->Memo2, QStringLiteral("圖片編號:  "), QString::number(picture));
    panel.ResultsDblClick();
    EXPECT_EQ(viewers.size(), 1);
    EXPECT_EQ(CM1->Showimgid, picture);
}

XUMEXAM_ON_BOTH_BACKENDS(BankSearchPanelTest);

} // namespace
