/*
 * Checks the answer sheet on two levels: the static rules that turn an answer and a mark into text
 * and colour, and the TFAnswer form that applies them to its cells and its list. The form tests
 * call the handlers directly, without mouse events, and watch the signals that report the chosen
 * item and the hiding of the sheet. showSheet() comes first each time, since it fills the list and
 * shows the form that a jump hides again.
 */
#include "AnswerSheet.h"
#include "AccessibleNameCheck.h"
#include "ClientModuleUnit1.h"
#include "TestClientEnvironment.h"
#include "UniAnsStatus.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace xumexam;
using namespace xumexam::test;

namespace {

TEST(AnswerSheetRulesTest, CellsListEntriesAndColours)
{
    // Red stands only for an item that is marked but not answered; as soon as there is an answer
    // the text is black, mark or not. The answer comes before the mark in the cell.
    const struct
    {
        const char *answer;
        const char *mark;
        const char *cell;
        QColor colour;
        const char *entry;
    } cases[] = {
        {"", "", "", Qt::black, "7. (  )"},
        {"", "■", "■", Qt::red, "7. ( ■ )"},
        {"A", "■", "A■", Qt::black, "7. ( A■ )"},
        {"D", "", "D", Qt::black, "7. ( D )"},
    };
    for (const auto &c : cases) {
        const QString answer = QString::fromUtf8(c.answer);
        const QString mark = QString::fromUtf8(c.mark);
        EXPECT_EQ(AnswerSheet::cellText(answer, mark), QString::fromUtf8(c.cell));
        EXPECT_EQ(AnswerSheet::cellColour(answer, mark), c.colour) << c.cell;
        EXPECT_EQ(AnswerSheet::listEntry(7, answer, mark), QString::fromUtf8(c.entry));
    }
    EXPECT_EQ(AnswerSheet::caption(12), QStringLiteral("答案欄(已答題數: 12 題)"));
    EXPECT_NE(AnswerSheet::rowColour(1), AnswerSheet::rowColour(2));
    EXPECT_EQ(AnswerSheet::rowColour(1), AnswerSheet::rowColour(9));
    const auto labels = AnswerSheet::itemLabels(120);
    // The labels are indexed by item number: with 40 items entry 40 is on and entry 41 off, while
    // a paper of 120 still fills the last cell, 100.
    EXPECT_EQ(labels[100], 1);
    EXPECT_EQ(AnswerSheet::itemLabels(40)[41], 0);
    EXPECT_EQ(AnswerSheet::itemLabels(40)[40], 1);
}

class AnswerSheetFormTest : public ::testing::Test
{
protected:
    void SetUp() override { CM1 = &module; }
    // Taken back before the module member is destroyed, so that the global does not dangle.
    void TearDown() override { CM1 = nullptr; }

    static QStringList letters(int count, const QString &letter)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << letter;
        return list;
    }

    TestClientEnvironment environment;
    TCM1 module;
    TFAnswer sheet;
};

TEST_F(AnswerSheetFormTest, ALongPaperFillsTheHundredCellsAndListsEveryItem)
{
    EXPECT_EQ(unnamedControls(sheet), QStringList());
    EXPECT_EQ(sheet.size(), QSize(669, 708));
    // Index 104 is item 105, which has no cell among the hundred; the list alone can show it as
    // the current one.
    sheet.showSheet(letters(120, "B"), letters(120, ""), 104);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(sheet.ComboBox1->count(), 120);
    EXPECT_EQ(sheet.ComboBox1->currentIndex(), 104);
    EXPECT_EQ(sheet.ComboBox1->itemText(119), QStringLiteral("120. ( B )"));

    sheet.showCell(3, "", "■");
    EXPECT_EQ(sheet.answerLabel(3)->text(), QStringLiteral("■"));
    EXPECT_EQ(sheet.answerLabel(3)->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Same cell, now answered: the red of the lone mark has to be undone, not just the text
    // changed.
    sheet.showCell(3, "A", "■");
    EXPECT_EQ(sheet.answerLabel(3)->text(), QStringLiteral("A■"));
    EXPECT_EQ(sheet.answerLabel(3)->palette().color(QPalette::WindowText), QColor(Qt::black));
    sheet.showCell(101, "C", ""); // no cell, no fault

    sheet.clearCells();
    EXPECT_TRUE(sheet.answerLabel(3)->text().isEmpty());
}

TEST_F(AnswerSheetFormTest, JumpingByLabelOrListHidesTheSheetAndNamesTheItem)
{
    QVector<int> chosen;
    int hidden = 0;
    QObject::connect(&sheet, &TFAnswer::itemChosen, [&](int index) { chosen << index; });
    QObject::connect(&sheet, &TFAnswer::sheetHidden, [&] { ++hidden; });
    sheet.showSheet(letters(40, ""), letters(40, ""), 0);

    // The paper has 40 items, so label 45 names none. The number is still stored, as index 44, but
    // the sheet stays open and no item is reported.
    sheet.NumberLabelClick(45);
    EXPECT_EQ(sheet.Questionid, 44);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(chosen.count(), 0);

    sheet.NumberLabelClick(3);
    EXPECT_FALSE(sheet.isVisible());
    ASSERT_EQ(chosen.count(), 1);
    // Labels count from 1 and the signal from 0, so label 3 reports 2.
    EXPECT_EQ(chosen.at(0), 2);
    // At least once, as hiding may be signalled more than once for a single jump.
    EXPECT_GE(hidden, 1);
    EXPECT_FALSE(sheet.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    sheet.showSheet(letters(40, ""), letters(40, ""), 0);
    sheet.ComboBox1->setCurrentIndex(17);
    // The handler is called by hand after the index is set, as a choice in the list would do it.
    sheet.ComboBox1Change();
    EXPECT_EQ(chosen.last(), 17);

    sheet.showSheet(letters(40, ""), letters(40, ""), 0);
    sheet.BitBtn1Click();
    EXPECT_FALSE(sheet.isVisible());
    // This button hides the sheet without choosing: the two entries are the jumps by label and by
    // list.
    EXPECT_EQ(chosen.count(), 2);
}

} // namespace
