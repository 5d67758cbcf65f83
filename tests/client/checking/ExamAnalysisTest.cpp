/*
 * Tests the analysis of a finished exam from the calculations up to the forms: correct rates, item
 * statistics, answer times, score distributions and a student's own score list. ExamAnalysis is
 * called directly in the first two cases and ScoreQuery in the third; the last goes through
 * TFAnalysis and TFScoreQuery. The expected figures follow from the small data set of seedPapers,
 * so a change to one answer or time there alters numbers in several cases. The rates must be
 * calculated before the sorted list or the answer times can be shown, and both orders are tried.
 */
#include "ExamAnalysis.h"
#include "AccessibleNameCheck.h"
#include "AnalysisChartView.h"
#include "CheckingFixture.h"
#include "PaperTextBox.h"
#include "ScoreQuery.h"
#include "ScreenFitCheck.h"
#include "UniFanalysis.h"
#include "UniScoreQuery.h"

#include <cmath>
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QValueAxis>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class ExamAnalysisTest : public CheckingFixture
{
protected:
    // Three papers of the two-item exam (keys A and B): 王小明 misses both, the others differ on
    // the second; each item viewed once per student, one view too long to count.
    int seedPapers()
    {
        const int examid = seedExam({});
        // The answers give choice scores of 0, 50 and 40 from the points 40 and 10, and one
        // student has filled in the first blank.
        handIn({"4100001", "王小明", {"C", "C"}, {"", ""}, {""}});
        handIn({"4100002", "李美華", {"A", "B"}, {"( 1)肝", ""}, {""}});
        handIn({"4100003", "陳志豪", {"A", "D"}, {"", ""}, {""}});
        m_items = serverColumn("ExamitemProvider", "Select * from Examitem where examid = :Q1 order by id",
                               "id", {{"Q1", examid}});
        QVector<QVariantMap> views;
        // One row per student, one column per item, in milliseconds. The 200000 is the view left
        // out, so the second item keeps 2 views with a mean of (40000 + 20000) / 2 = 30000, while
        // the first keeps its 3.
        const int times[3][2] = {{20000, 40000}, {10000, 200000}, {30000, 20000}};
        for (int s = 0; s < 3; ++s) {
            for (int i = 0; i < 2; ++i)
                views << row({{"Examid", examid},
                              {"id", m_items.at(i)},
                              {"userid", QString::number(4100001 + s)},
                              {"clicktime", times[s][i]},
                              {"Ans", i == 0 ? "A" : "B"},
                              {"SAns", "A"}});
        }
        insertRows("DSPExamClick", views);
        // One student had version 9 and two had version 30, so the position table has to group
        // candidates by version and not treat each paper separately.
        insertRows("DSPExamOrderSequence",
                   {row({{"Examid", examid}, {"Userid", "4100001"}, {"OrderSequence", 9}}),
                    row({{"Examid", examid}, {"Userid", "4100002"}, {"OrderSequence", 30}}),
                    row({{"Examid", examid}, {"Userid", "4100003"}, {"OrderSequence", 30}})});
        insertRows("ExamUserProvider",
                   {row({{"userid", "4100002"}, {"username", "李美華"}, {"usertype", "1"}})});
        // The hand-ins left CM1 set to the last student, and the exams are to be read as their
        // teacher.
        beTeacher();
        return examid;
    }
    ExamAnalysis::Exam onlyExam(ExamAnalysis &analysis)
    {
        const ExamAnalysis::Exams exams = analysis.exams();
        // EXPECT and not ASSERT, because a function returning a value cannot leave through ASSERT.
        // With an empty list, value(0) returns a default Exam where at(0) would be out of range.
        EXPECT_EQ(exams.step, ExamAnalysis::Done) << exams.message.toStdString();
        EXPECT_EQ(exams.exams.size(), 1);
        return exams.exams.value(0);
    }
    QVariantList m_items;
};

TEST_P(ExamAnalysisTest, TheCorrectRatesAreReportedWrittenBackAndTheSameWhenRunAgain)
{
    const int examid = seedPapers();
    ExamAnalysis analysis(context());
    // Tried before the analysis has run, so the exam has no stored rates to sort and the answer is
    // a request to run it first.
    EXPECT_EQ(analysis.sortedRates(onlyExam(analysis)).message, QStringLiteral("請先進行答對率分析"));
    const ExamAnalysis::Exam exam = onlyExam(analysis);
    const ExamAnalysis::Analysis first = analysis.correctRates(exam);
    ASSERT_EQ(first.step, ExamAnalysis::Done) << first.message.toStdString();
    const ItemAnalysis::Rates &rates = first.rates;
    EXPECT_EQ(rates.ids, QStringList({m_items.at(0).toString(), m_items.at(1).toString()}));
    // Two of three students chose A on the first item, giving 66.67, and one of three chose B on
    // the second, giving 33.33.
    EXPECT_NEAR(rates.rate.at(0), 200.0 / 3, 1e-9);
    EXPECT_NEAR(rates.rate.at(1), 100.0 / 3, 1e-9);
    EXPECT_EQ(rates.viewCount, QVector<int>({3, 2}));
    EXPECT_EQ(rates.viewMean.at(1), 30000);
    // The mean of 66.67 and 33.33 is 50. Each lies 16.67 away from it, and the squares are divided
    // by n - 1 = 1: the root of 2 x 277.78 is 23.57.
    EXPECT_TRUE(rates.report.contains(QStringLiteral("平均答對率: 50.00%  標準差: 23.57")));
    EXPECT_TRUE(rates.report.contains(QStringLiteral("科目名稱: 解剖學  考試類型: 期中考")));
    // The second item was seeded with picture number 7, but the fixture inserts no picture row for
    // it, so the report marks it.
    EXPECT_TRUE(rates.report.contains(QStringLiteral("★★★★★本題有未顯示圖片★★★★★")));
    EXPECT_EQ(rates.verdict, QStringLiteral("本試題經分析後難易度屬 [適中偏難程度]"));
    // The rates are stored on the items rounded to two decimals, and their mean on the exam. Later
    // calls take them from there.
    EXPECT_EQ(serverTexts("ExamitemProvider", "Select * from Examitem where examid = :Q1 order by id",
                          "CorrectR", {{"Q1", examid}}),
              QStringList({"66.67", "33.33"}));
    EXPECT_EQ(serverTexts("XumexamidProvider", "Select * from xumexamid where examid = :Q1", "CorrectTR",
                          {{"Q1", examid}}),
              QStringList({"50"}));
    // The analysis must not leave the shared data sets open behind it.
    EXPECT_FALSE(CM1->CDSExamCheck->isActive());
    EXPECT_FALSE(CM1->CDSExamClick->isActive());

    // Read again because the Exam fetched earlier dates from before the rates were written back.
    // The sorted list works from this fresh copy, and a second run has to give the same report.
    const ExamAnalysis::Exam reread = onlyExam(analysis);
    EXPECT_EQ(analysis.correctRates(reread).rates.report, rates.report);
    const ExamAnalysis::Text sorted = analysis.sortedRates(reread);
    const QStringList lines = sorted.text.split('\n');
    EXPECT_EQ(lines.at(2), QStringLiteral("試卷之總體答對率: 50.00"));
    EXPECT_EQ(lines.at(4), QStringLiteral("試題編號: ") + m_items.at(0).toString());
    EXPECT_TRUE(lines.contains(QStringLiteral("答對率: 33.33")));

    // Every candidate's paper version read once: version 30 shows the items in id order.
    const ExamAnalysis::Statistics statistics = analysis.statistics(reread);
    ASSERT_EQ(statistics.step, ExamAnalysis::Done) << statistics.message.toStdString();
    // With three candidates the upper and lower groups hold one student each: 李美華 with 50 points
    // and 王小明 with 0. The first answered item 1 correctly and the second did not, so its
    // discrimination is 1 - 0 = 1.
    EXPECT_EQ(statistics.result.candidates, 3);
    EXPECT_EQ(statistics.result.groupSize, 1);
    EXPECT_EQ(statistics.result.items.at(0).discrimination, 1);
    QVector<int> versions;
    for (const ItemStatistics::PositionRow &position : statistics.result.positions)
        versions << position.version;
    // Two versions times two items make four rows, ordered by version.
    EXPECT_EQ(versions, QVector<int>({9, 9, 30, 30}));
    // Both students with version 30 chose A on the first item, so its rate there is 100 although
    // it is 66.67 over the whole exam.
    for (const ItemStatistics::PositionRow &position : statistics.result.positions) {
        if (position.version == 30 && position.id == m_items.at(0).toString()) {
            EXPECT_EQ(position.candidates, 2);
            EXPECT_EQ(position.rate, 100);
        }
    }

    QString failure;
    const StudentTiming::Result student = analysis.student(reread, "4100002", &failure);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(student.report.contains(QStringLiteral("姓名: 李美華\t學號: 4100002")));
    // The student's choice score: 40 + 10 = 50.
    EXPECT_EQ(student.cells.at(5), QStringLiteral("50.00"));
    EXPECT_EQ(student.cells.at(9), QStringLiteral("50.00"));
    // One of the two numbers asked for, 4100009, has no paper; the call must still return its text
    // and not stop at that student.
    EXPECT_EQ(analysis.allStudents(reread, {"4100001", "4100009"}).text.split('\n').size(), 2);
}

TEST_P(ExamAnalysisTest, AnExamWithoutPapersSaysSoAndTotalsNeedTheFirstStudentsTotal)
{
    seedExam({});
    beTeacher();
    ExamAnalysis analysis(context());
    ExamAnalysis::Exam exam = onlyExam(analysis);
    // An exam without papers is refused with a message, and not reported as done with zero rates.
    const ExamAnalysis::Analysis none = analysis.correctRates(exam);
    EXPECT_EQ(none.step, ExamAnalysis::Refused);
    EXPECT_EQ(none.message, QStringLiteral("該考科尚無分析資料!"));
    ScoreDistribution::Result result;
    EXPECT_EQ(analysis.distribution(ScoreDistribution::ChoiceById, exam, &result).message,
              QStringLiteral("目前尚無該科學生成績!"));

    // The same exam value is used again below, so what changes the answers is the papers now on
    // the server. beTeacher follows because handIn has switched CM1 to the students.
    handIn({"4100001", "王小明", {"C", "C"}, {"", ""}, {""}});
    handIn({"4100002", "李美華", {"A", "B"}, {"( 1)肝", ""}, {""}});
    beTeacher();
    // The hand-in stored the choice scores, but no total has been added up yet. The distribution
    // of totals is therefore refused, while the one by choice score below succeeds.
    EXPECT_EQ(analysis.distribution(ScoreDistribution::Total, exam, &result).message,
              QStringLiteral("目前尚無該科學生成績或未加總分!"));
    ASSERT_EQ(analysis.distribution(ScoreDistribution::ChoiceByScore, exam, &result).step,
              ExamAnalysis::Done);
    const QStringList lines = result.report.split('\n');
    EXPECT_EQ(lines.at(0), QString(44, '*'));
    // The scores are 0 and 50, so the mean is 25. The deviation again divides by n - 1: the root
    // of (625 + 625) / 1 is 35.36. The 50.00 is the maximum, 40 + 10.
    EXPECT_EQ(lines.at(2),
              QStringLiteral("共計有: 2 筆成績  選擇題配分: 50.00\t選擇題總平均: 25.00±35.36 分"));
    EXPECT_EQ(lines.at(6), QStringLiteral("4100002\t李美華\t50"));
    EXPECT_EQ(result.chart.bars.at(5).value, 1);
}

TEST_P(ExamAnalysisTest, TheScoreQueryListsOnlyTheUsersOwnRowsOfTheYearAndCategory)
{
    // No exam is seeded here; the score rows are written directly, and CM1 names the student whose
    // rows may be listed.
    CM1->UserID = QStringLiteral("4100001");
    CM1->UserName = QStringLiteral("王小明");
    CM1->ExamYear = 112;
    // Builds one score row, with the same points in score and TScore so that the result does not
    // depend on which of them is read. The day sets the order of the listing.
    const auto score = [](const char *user, double points, int category, int year, const char *course,
                          int day) {
        return row({{"Userid", user},
                    {"coursename", course},
                    {"examtype", "期中考"},
                    {"score", points},
                    {"TScore", points},
                    {"ExamCategory", category},
                    {"examyear", year},
                    {"examsemester", 1},
                    {"examdate", QDateTime(QDate(2024, 1, day), QTime(9, 0))}});
    };
    // Of the five rows, one belongs to category 2 and one to another student, which leaves three
    // for the first query. Their scores lie on and just below the pass mark of 60.
    insertRows("ExamScoreProvider",
               {score("4100001", 59.5, 1, 112, "解剖學", 3), score("4100001", 58.5, 1, 112, "生理學", 5),
                score("4100001", 60, 1, 112, "藥理學", 4), score("4100001", 90, 2, 112, "國考一", 6),
                score("4100002", 99, 1, 112, "解剖學", 7)});
    ScoreQuery query(context());
    EXPECT_EQ(query.years().first(), QStringLiteral("103"));
    EXPECT_EQ(query.years().last(), QStringLiteral("112"));
    // The first argument selects the category by position: 0 returns the rows stored with
    // ExamCategory 1, and 1 those stored with 2.
    const ScoreQuery::Rows rows = query.query(0, 112);
    ASSERT_EQ(rows.rows.size(), 3);
    // Only the 60 counts as passed. The count uses the score as stored, whereas the colour checked
    // below uses the rounded one, so 59.5 is neither counted nor red.
    EXPECT_EQ(rows.caption, QStringLiteral("共有 3 筆分數資料 | 共有 1 科及格"));
    EXPECT_EQ(rows.rows.at(0).course.trimmed(), QStringLiteral("生理學")); // newest first
    // Halves go to the even neighbour: 58.5 becomes 58 and 59.5 becomes 60. Rounding halves up
    // would give 59 for the first, still red, so the two lines alone do not tell the methods
    // apart.
    EXPECT_TRUE(rows.rows.at(0).red);                                      // 58.5 taken as 58
    EXPECT_FALSE(rows.rows.at(2).red);                                     // 59.5 taken as 60, not passed
    // Takes no rows, so it reorders those of the last query; it has to run before the next query
    // replaces them. By score they run 58.5, 59.5, 60.
    const ScoreQuery::Rows byScore = query.sort(4);
    EXPECT_EQ(byScore.rows.at(0).score, 58.5);
    EXPECT_EQ(byScore.rows.at(2).score, 60);
    const ScoreQuery::Rows practice = query.query(1, 112);
    ASSERT_EQ(practice.rows.size(), 1);
    EXPECT_EQ(practice.rows.at(0).course.trimmed(), QStringLiteral("國考一"));
    // A year without rows gives an empty list with a caption of zeros.
    EXPECT_EQ(query.query(0, 111).caption, QStringLiteral("共有 0 筆分數資料 | 共有 0 科及格"));
}

TEST_P(ExamAnalysisTest, TheFormsShowTheReportTheChartsThePanelAndTheScores)
{
    seedPapers();
    TFAnalysis form;
    QTemporaryDir folder;
    QStringList saved;
    // Replaces the save dialog and notes the path handed out. The list is later read by position,
    // so the order of the two saves matters.
    form.chooseSaveFile = [&](const QString &, const QString &suffix) {
        saved << folder.filePath("stats." + suffix);
        return saved.last();
    };
    // Clears the window state before resizing, so that the form takes the size the fit is measured
    // against and not that of a maximized window.
    form.setWindowState(Qt::WindowNoState);
    form.resize(ScreenSize::Menu);
    form.show();
    EXPECT_TRUE(unnamedControls(form).isEmpty()) << unnamedControls(form).join(", ").toStdString();
    ASSERT_EQ(form.DBGrid1->rowCount(), 1);
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("試卷數: 1  筆 / 目前在 : 1 筆")));
    // The chart title is rich text, so it is read through a document that turns markup and escapes
    // back into the words a user sees.
    QTextDocument drawnTitle;
    drawnTitle.setHtml(form.Chart1->chart()->title());
    EXPECT_TRUE(drawnTitle.toPlainText().contains(QStringLiteral("答對率分析*")))
        << "the empty chart says what draws it";
    // Asks for the answer times before the rates exist, which must bring the first of the two
    // boxes checked near the end. The same call works further down, after Button1Click.
    form.N1Click();
    form.Button1Click();
    EXPECT_TRUE(form.Memo1->toPlainText().contains(QStringLiteral("總分析題數: 2")));
    EXPECT_EQ(form.Memo1->selectedText(), QStringLiteral("總分析題數"));
    EXPECT_TRUE(form.Button2->isVisible());
    // The title's "(<40%)" is text, not the start of a tag.
    drawnTitle.setHtml(form.Chart1->chart()->title());
    EXPECT_EQ(drawnTitle.toPlainText(), form.Chart1->shown().title);
    EXPECT_TRUE(drawnTitle.toPlainText().contains(QStringLiteral("(<40%): ")));
    // The bands are named by their ranges, their item counts whole numbers on the bars and the axis.
    const auto *series = qobject_cast<QAbstractBarSeries *>(form.Chart1->chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    QStringList sets;
    // The rate 33.33 falls under <40% and 66.67 under 60%~80%, so the counts are 1, 0, 1, 0; empty
    // bands keep their place.
    for (const QBarSet *set : series->barSets())
        sets << set->label();
    EXPECT_EQ(sets, QStringList({"<40%: 1", "40%~60%: 0", "60%~80%: 1", "80%~100%: 0"}));
    const auto *axis = qobject_cast<QValueAxis *>(form.Chart1->chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->labelFormat(), QStringLiteral("%d"));
    // The distance between two ticks: n ticks enclose n - 1 intervals, so five ticks from 0 to 4
    // give 4 / 4 = 1. A fractional step combined with "%d" would print labels that do not match
    // their lines.
    const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
    EXPECT_EQ(step, std::round(step));
    EXPECT_GE(axis->max(), 1);
    expectFitsScreen(form, ScreenSize::Menu, "the rates' distribution");
    form.N1Click();
    EXPECT_TRUE(form.Memo1->toPlainText().startsWith(QString(75, '=')));
    expectFitsScreen(form, ScreenSize::Menu, "the answer times");
    // Seconds per item: the ticks fall on round numbers, written without decimals.
    const auto *seconds = qobject_cast<QValueAxis *>(form.Chart1->chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(seconds, nullptr);
    const double secondsStep = (seconds->max() - seconds->min()) / (seconds->tickCount() - 1);
    EXPECT_EQ(secondsStep, std::round(secondsStep));
    // The longer mean time is 30000 ms, so the axis has to reach at least 30 seconds for its bar
    // to fit.
    EXPECT_GE(seconds->max(), 30);
    EXPECT_EQ(seconds->labelFormat(), QStringLiteral("%g"));
    form.Button6Click();
    EXPECT_TRUE(form.PanelAdvanced->isVisible());
    expectFitsScreen(form, ScreenSize::Menu, "the statistics panel");
    EXPECT_TRUE(form.Memo5->toPlainText().contains(QStringLiteral("KR-20")));
    // Three students are far below 30, so the panel must add the warning about small groups to its
    // figures.
    EXPECT_TRUE(form.Memo5->toPlainText().contains(QStringLiteral("考生數少於 30 人，統計結果僅供參考")));
    // The first click saves the statistics as text and the second the chart as a picture, which is
    // the order of saved.at(0) and saved.at(1).
    form.Button11Click();
    form.Button12Click();
    ASSERT_EQ(saved.size(), 2);
    QFile csv(saved.at(0));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of the
    // Chinese text.
    EXPECT_TRUE(csv.readAll().startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(QImage(saved.at(1)).width() > 0);
    // The complete list of boxes for the form: the early request and the verdict. The panel and
    // both saves add none.
    EXPECT_EQ(dialogs->texts(), QStringList({"請先進行答題分析", "本試題經分析後難易度屬 [適中偏難程度]"}));

    // The user is switched to a student before the query form is created, since it lists the
    // scores of whoever CM1 names.
    CM1->UserID = QStringLiteral("4100002");
    CM1->ExamYear = 112;
    TFScoreQuery query;
    query.setWindowState(Qt::WindowNoState);
    query.resize(ScreenSize::Menu);
    query.show();
    expectFitsScreen(query, ScreenSize::Menu, "the score query");
    EXPECT_TRUE(unnamedControls(query).isEmpty()) << unnamedControls(query).join(", ").toStdString();
    EXPECT_EQ(query.ComboBox1->currentText(), QStringLiteral("112"));
    // The row stems from the paper 李美華 handed in through seedPapers. It is the one score of hers,
    // and the other two students' rows must not appear.
    ASSERT_EQ(query.DBGrid1->rowCount(), 1);
    EXPECT_EQ(query.windowTitle(), QStringLiteral("共有 1 筆分數資料 | 共有 0 科及格"));
    EXPECT_EQ(query.DBGrid1->item(0, 4)->foreground().color(), QColor(Qt::red));
    // Closing the form must also close the shared score data set, so that it does not stay open
    // for the next user of CM1.
    query.BitBtn1Click();
    EXPECT_FALSE(CM1->CDSExamScore->isActive());
}

XUMEXAM_ON_BOTH_BACKENDS(ExamAnalysisTest);

} // namespace
