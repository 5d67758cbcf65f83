/*
 * Sorts the client's grids by clicks on their headers and checks both the new row order and that
 * the forms go on working with the row the user picked. Each test puts data in through the
 * fixture, prepares the session, shows a form, clicks a header and reads the cells back as text.
 * Nothing waits for the event loop in between, so the sort and the form's reaction must be done
 * when the click or selection call returns.
 */
#include "CheckingFixture.h"
#include "UniCheckExam.h"
#include "UniFanalysis.h"
#include "UniScoreQuery.h"

#include "PaperTextBox.h"
#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// A click on the column's header, as the mouse gives it.
void clickHeader(QTableView *grid, int column)
{
    QHeaderView *header = grid->horizontalHeader();
    // The middle of the section, in viewport coordinates; near an edge the header would take the
    // press as the start of a resize.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // The header acts on a click when the button is released, so both events are needed;
        // sendEvent delivers each before it returns.
        QApplication::sendEvent(header->viewport(), &event);
    }
}

QStringList column(const QTableWidget &grid, int c)
{
    QStringList texts;
    for (int r = 0; r < grid.rowCount(); ++r)
        texts << grid.item(r, c)->text();
    return texts;
}

class GridSortingTest : public CheckingFixture
{
};

TEST_P(GridSortingTest, TheScoreQuerySortsNumbersAsNumbersAndASecondClickReverses)
{
    // Sorted as text the scores would run 100, 59.5, 9.5, just the reverse of their order as
    // numbers.
    const struct
    {
        const char *course;
        double score;
        QDate day;
    } exams[] = {
        {"解剖學", 59.5, {2024, 1, 10}}, {"生理學", 100, {2023, 11, 2}}, {"藥理學", 9.5, {2024, 1, 3}}};
    QVector<QVariantMap> rows;
    for (const auto &e : exams)
        rows << row({{"Examid", 900 + int(rows.size())},
                     {"Userid", "4100001"},
                     {"UserName", "王小明"},
                     {"examyear", 112},
                     {"examsemester", 1},
                     {"coursename", e.course},
                     {"examtype", "期中考"},
                     {"score", e.score},
                     {"TScore", e.score},
                     {"examdate", QDateTime(e.day, QTime(9, 0))},
                     {"ExamCategory", 1}});
    insertRows("ExamScoreProvider", rows);
    CM1->UserID = QStringLiteral("4100001");
    CM1->UserName = QStringLiteral("王小明");
    CM1->ExamYear = 112;
    TFScoreQuery form;
    form.show();
    ASSERT_EQ(form.DBGrid1->rowCount(), 3);
    EXPECT_EQ(column(*form.DBGrid1, 8),
              QStringList({"2024/01/10 09:00:00", "2024/01/03 09:00:00", "2023/11/02 09:00:00"}))
        << "newest first, as the query gives them";

    // The rows open as 59.5, 9.5, 100, neither rising nor falling, so both clicks have to move
    // something.
    clickHeader(form.DBGrid1, 4);
    EXPECT_EQ(column(*form.DBGrid1, 4), QStringList({"9.5", "59.5", "100"}));
    EXPECT_EQ(form.DBGrid1->item(0, 2)->foreground().color(), QColor(Qt::red)) << "the row keeps its colour";
    clickHeader(form.DBGrid1, 4);
    EXPECT_EQ(column(*form.DBGrid1, 4), QStringList({"100", "59.5", "9.5"}));
    clickHeader(form.DBGrid1, 8);
    // Oldest exam first. Which way the first click on another column sorts is left open, so the
    // expected order follows the header's indicator.
    const QStringList byDate{"生理學", "藥理學", "解剖學"};
    EXPECT_EQ(column(*form.DBGrid1, 2),
              form.DBGrid1->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder
                  ? byDate
                  : QStringList({byDate.at(2), byDate.at(1), byDate.at(0)}));

    // A new query stands in its own order again.
    form.ComboBox3->setCurrentIndex(2);
    EXPECT_EQ(form.DBGrid1->horizontalHeader()->sortIndicatorSection(), -1);
}

// The analysis works on the exam of the row the teacher chose, wherever a sort put it.
TEST_P(GridSortingTest, TheAnalysisOfASortedGridIsThatOfTheChosenRow)
{
    const int first = seedExam({});
    // Handed in before the second exam exists, so the paper can only belong to the first;
    // analysing the wrong row would find no answers.
    handIn({"4100001", "王小明", {"A", "C"}, {"", ""}, {""}});
    const int later = seedExam({});
    beTeacher();
    TFAnalysis form;
    form.show();
    ASSERT_EQ(form.DBGrid1->rowCount(), 2);
    EXPECT_EQ(form.DBGrid1->item(0, 0)->text(), QString::number(later)) << "newest first";
    clickHeader(form.DBGrid1, 0);
    ASSERT_EQ(form.DBGrid1->item(0, 0)->text(), QString::number(first));
    form.DBGrid1->setCurrentCell(0, 0);
    form.Button1Click();
    EXPECT_TRUE(form.Memo1->toPlainText().contains(QStringLiteral("試卷編號: %1").arg(first)));
    // One answer right and one wrong: item rates of 100 and 0, mean 50, in the band from 40 to
    // under 60.
    EXPECT_EQ(dialogs->texts(), QStringList({"本試題經分析後難易度屬 [適中偏難程度]"}));
}

TEST_P(GridSortingTest, TheReviewShowsTheItemOfTheRowChosenInASortedGrid)
{
    seedExam({});
    handIn({"4100001", "王小明", {"A", "C"}, {"( 1)肝", ""}, {""}});
    CM1->AnsCheck = true;
    TFCheckExam form;
    form.show();
    form.Timer1Timer();
    form.Timer1Timer();
    ASSERT_EQ(form.DBGrid1->rowCount(), 2);
    clickHeader(form.DBGrid1, 3); // 結果: O before X
    clickHeader(form.DBGrid1, 3);
    EXPECT_EQ(column(*form.DBGrid1, 3), QStringList({"X", "O"}));
    // Row 1 first, so that picking row 0 is a real change; Qt signals nothing when the current
    // cell stays the same.
    form.DBGrid1->setCurrentCell(1, 0);
    form.DBGrid1->setCurrentCell(0, 0);
    EXPECT_TRUE(form.Memo1->toPlainText().endsWith(QStringLiteral("### 本試題有圖片資料 ###\n7")))
        << "the wrong answer's item, now in the first row";
}

XUMEXAM_ON_BOTH_BACKENDS(GridSortingTest);

} // namespace
