/*
 * Drives TFAdditem, the form that lists, edits and imports question bank items, by filling its
 * controls, clicking its buttons and then checking the screen, the boxes shown and the stored
 * columns. A case seeds the bank through BankFixture, shows the form and calls FormActivate, and
 * only then chooses the year 113 or lists the paper with BitBtn1. The boxes collect in one list in
 * the order they appear, so an index into dialogs->texts() depends on the clicks before it.
 */
#include "UniAdditem.h"
#include "AccessibleNameCheck.h"
#include "BankFixture.h"
#include "forms/TypedText.h"
#include "ScreenFitCheck.h"
#include "text/TextFile.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class UniAdditemTest : public BankFixture
{
protected:
    // Sends a lone key press straight to the widget, with no modifier and no release. sendEvent
    // returns after the widget has handled the event, so the text can be checked on the next line,
    // and the widget needs no keyboard focus.
    static void typeKey(QWidget *widget, Qt::Key key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &press);
    }
};

TEST_P(UniAdditemTest, TheBarListsAPaperWhoseItemsAreShownAndEdited)
{
    // Item 2 has been used 8 times with 2 wrong answers, which gives the (8 - 2) / 8 = 0.75
    // expected in Edit1 once NavNext has moved to it. Item 1 has zero uses, so listing it covers a
    // rate with nothing to divide by.
    addItems(paper(), 2, [](int i, QVariantMap &item) {
        item["usedN"] = i == 2 ? 8 : 0;
        item["Wrongn"] = i == 2 ? 2 : 0;
        item["Chapter"] = "Block3";
    });
    TFAdditem form;
    form.show();
    form.FormActivate();
    EXPECT_EQ(unnamedControls(form), QStringList());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("國考題庫輸題頁面 |使用者: 黃國華| 學/職號: 3100001"));
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("藥學系"));
    EXPECT_EQ(form.ComboBox2->currentText(), QStringLiteral("114"));
    EXPECT_EQ(form.ComboBox3->currentText(), QStringLiteral("藥理學"));
    EXPECT_EQ(form.ComboBox4->currentText(), QStringLiteral("第1試"));
    EXPECT_FALSE(form.Panel2->isVisible());

    form.ComboBox2->setCurrentText(QStringLiteral("113"));
    form.BitBtn1->click();
    EXPECT_EQ(dialogs->texts().value(0), QStringLiteral("目前有 2 筆題目!"));
    EXPECT_TRUE(form.Panel2->isVisible());
    EXPECT_TRUE(form.Memo1->toPlainText().isEmpty()) << "the example goes with the first listing";
    EXPECT_EQ(form.DBMemo1->toPlainText(), QStringLiteral("題1"));
    EXPECT_EQ(form.DBComboBox1->currentText(), QStringLiteral("Block3"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("國考輸題頁面 | 目前在資料第 1 筆，共有 2 筆試題"));
    form.NavNext->click();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("0.75"));
    EXPECT_TRUE(form.Edit1->isReadOnly());

    // The field is emptied first so that the typed letter is its whole content; a lower-case c has
    // to arrive as the capital C that is then stored.
    form.DBEdit5->clear();
    typeKey(form.DBEdit5, Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(form.DBEdit5->text(), QStringLiteral("C"));
    form.BitBtn4->click();
    EXPECT_EQ(dialogs->texts().value(1), QStringLiteral("更新完成!"));
    EXPECT_EQ(bankColumn("Answer").value(1).toString().trimmed(), QStringLiteral("C"));

    form.BitBtn5->click();
    form.BitBtn5->click();
    const QStringList box = form.Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(box.size(), 14);
    EXPECT_EQ(box.at(0), QStringLiteral("001 題2"));
    EXPECT_EQ(box.at(5), QStringLiteral("Ans C"));
    EXPECT_EQ(box.at(7), QStringLiteral("002 題2"));

    form.BitBtn13->click();
    EXPECT_EQ(dialogs->texts().value(2), QStringLiteral("該試題目前沒有圖片!"));
    form.BitBtn10->click();
    EXPECT_FALSE(CM1->CDSNaExam->isActive());
}

TEST_P(UniAdditemTest, TheFormFitsTheMenusDisplayWithAPaperListedAndTheSymbolsShown)
{
    addItems(paper(), 2);
    TFAdditem form;
    form.resize(ScreenSize::Menu);
    form.show();
    form.FormActivate();
    expectFitsScreen(form, ScreenSize::Menu, "opened");
    // The panel has to be visible before the next measurement, or the fit would be checked on the
    // layout already measured as opened.
    form.BitBtn1Click();
    ASSERT_TRUE(form.Panel2->isVisible());
    expectFitsScreen(form, ScreenSize::Menu, "a paper listed");
    form.BitBtn9Click();
    expectFitsScreen(form, ScreenSize::Menu, "the special symbols");
}

TEST_P(UniAdditemTest, AFileIsLoadedStrippedAndUploadedFromTheImportBox)
{
    const QString path = environment->settings().workingFolder().filePath(QStringLiteral("paper.txt"));
    const QStringList prepared = {"01 新匯入題", "A. 甲", "B. 乙", "C. 丙", "D. 丁", "An B", "Sc 2", "",
                                  "02 第二題",   "A. 子", "B. 丑", "C. 寅", "D. 卯", "An D", "Sc 2"};
    // The file starts with a byte order mark and uses CRLF, and its 15 lines include one blank
    // between the items. The blank is left out of the count, which is why the box reports 14 lines
    // and 2 items.
    ASSERT_TRUE(TextFile::writeBytes(path, TextFile::utf8WithByteOrderMark(prepared.join("\r\n"))));
    TFAdditem form;
    form.show();
    form.FormActivate();
    EXPECT_TRUE(form.Memo1->toPlainText().startsWith(
        QStringLiteral("<選擇題出題格式範例: 答對率 及 詳答 欄位不必輸入>")));
    form.ComboBox2->setCurrentText(QStringLiteral("113"));
    form.BitBtn1->click();
    form.chooseTextFile = [path] { return path; };
    form.BitBtn6->click();
    // The first strip removes the marker and keeps what follows it, so "An B" becomes " B" with
    // its blank. The second finds no markers left and answers with the third expected box, leaving
    // the lines fit for the upload.
    form.BitBtn7->click();
    EXPECT_EQ(form.Memo1->toPlainText().split(QLatin1Char('\n')).value(5), QStringLiteral(" B"));
    form.BitBtn7->click();
    form.BitBtn8->click();
    EXPECT_EQ(dialogs->texts(),
              QStringList({"目前有 0 筆題目!", "共有 14 列 |可載入試題 2 題!", "標題格式不符或不須再去標",
                           "試題上傳成功! 若有圖片試題，請找出試題繼續上傳圖片"}));
    // The stripped lines as they stand, the blank after the marker too.
    EXPECT_EQ(bankColumn("Question"), QVariantList({" 新匯入題", " 第二題"}));
    EXPECT_EQ(form.DBMemo1->toPlainText(), QStringLiteral(" 第二題")) << "the last item uploaded is shown";

    // A word processor's non-breaking space after a score is found, and the box kept as it was.
    const QString hidden = QStringLiteral("01 新匯入題\nA. 甲\nB. 乙\nC. 丙\nD. 丁\nAn B\nSc 2\u00a0");
    form.Memo1->setPlainText(hidden);
    // toPlainText() turns U+00A0 into an ordinary space, so the unchanged box is compared through
    // typedText; read the other way, the character under test would already be lost.
    form.BitBtn7->click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral(" 新匯入題\r\n該題配分可能有隱藏碼，請修正! "));
    EXPECT_EQ(typedText(*form.Memo1), hidden);
}

// The cases above are TEST_P and take their parameter from an instantiation; without one,
// GoogleTest has nothing to run them with.
XUMEXAM_ON_BOTH_BACKENDS(UniAdditemTest);

} // namespace
