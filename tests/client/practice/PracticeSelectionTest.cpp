/*
 * Covers how a practice paper is chosen: the sizes by department, then the draws by year and type,
 * at random and by keywords. Each draw reports a step and a message and leaves its rows in
 * CM1->CDSNaExam, where the tests look at them, while ExamCourse and ExamType in CM1 tell how the
 * paper was chosen. The length tests need no server; the others run on the practice fixture.
 */
#include "PracticeSelection.h"
#include "PracticeFixture.h"
#include "PracticeLength.h"

#include <gtest/gtest.h>

namespace xumexam::test {
namespace {

// The name with blanks around it must give the same size as the plain one.
TEST(PracticeLengthTest, DepartmentsGiveTheirLengthSizeAndTypes)
{
    const struct
    {
        const char *department;
        int minutes;
        int items;
        const char *firstType;
    } cases[] = {
        {"牙醫學系", 60, 80, "第1試"},
        {" 學士後醫學系 ", 120, 100, "第1試"},
        {"醫學系", 120, 100, "第1試"},
        {"藥學系", 60, 80, "第1試"},
        {"醫學社會學與社會工作學系", 30, 40, "高等1"},
        {"護理學系", 60, 80, "高等1"},
    };
    for (const auto &c : cases) {
        const QString department = QString::fromUtf8(c.department);
        const PracticeLength::Size size = PracticeLength::forDepartment(department);
        EXPECT_EQ(size.minutes, c.minutes) << c.department;
        EXPECT_EQ(size.items, c.items) << c.department;
        const QStringList types = PracticeLength::examTypes(department);
        ASSERT_EQ(types.size(), 2) << c.department;
        EXPECT_EQ(types.first(), QString::fromUtf8(c.firstType)) << c.department;
    }
    // The list runs from five years before the given one to one year after it.
    EXPECT_EQ(PracticeLength::years(112), (QList<int>{107, 108, 109, 110, 111, 112, 113}));
    // The total is items times score with two decimals: 35 x 2 gives 70.00, and 3 x 1.255 is
    // 3.765, shown as 3.77.
    EXPECT_EQ(PracticeLength::sizeMessage(35, 2), QStringLiteral("試題共 35題， 總分為 70.00 分"));
    EXPECT_EQ(PracticeLength::sizeMessage(3, 1.255), QStringLiteral("試題共 3題， 總分為 3.77 分"));
}

using PracticeSelectionTest = PracticeFixture;

TEST_P(PracticeSelectionTest, AChosenPaperIsAnnouncedWithItsTotalAndDrawnTheSameEachTime)
{
    addCourses("牙醫學系", {"口腔解剖學", "藥理學 "});
    addItems(numberedItems(35));
    // Same course and type but year 111: if the year were ignored, the paper would have 38 items
    // and not 35.
    QVector<BankItem> otherYear = numberedItems(3);
    for (BankItem &item : otherYear)
        item.year = 111;
    addItems(otherYear);
    PracticeSelection selection(context());
    // Read before any draw: building the selection is enough to put the department's minutes in
    // CM1.
    EXPECT_EQ(CM1->ExamDuration, 60);
    QString failure;
    // The second course was stored with a trailing blank and has to come back without it.
    EXPECT_EQ(selection.courses(&failure), (QStringList{"口腔解剖學", "藥理學"}));
    const PracticeSelection::Result drawn = selection.drawChosen(112, "藥理學", "第1試");
    ASSERT_EQ(drawn.step, PracticeSelection::Drawn) << drawn.message.toStdString();
    EXPECT_EQ(drawn.message, QStringLiteral("試題共 35題， 總分為 70.00 分"));
    EXPECT_EQ(CM1->ExamCourse, QStringLiteral("藥理學"));
    EXPECT_EQ(CM1->ExamType, QStringLiteral("112 第1試"));
    // The order counts too, as the lists are compared element by element.
    const QVector<int> first = drawnIds();
    ASSERT_EQ(selection.drawChosen(112, "藥理學", "第1試").step, PracticeSelection::Drawn);
    EXPECT_EQ(drawnIds(), first);

    // A type without items gives a message for the student, whereas an empty course counts as
    // nothing chosen.
    EXPECT_EQ(selection.drawChosen(112, "藥理學", "第2試").message, QStringLiteral("目前尚無試題可練習!"));
    EXPECT_EQ(selection.drawChosen(112, "", "第1試").step, PracticeSelection::Nothing);
}

TEST_P(PracticeSelectionTest, RandomAndKeywordPapersDifferBetweenDrawsAndKeepToTheDepartmentsSize)
{
    // Ten more than the department's size of 80, so a draw has to leave some out. Two draws may
    // differ in their items or just in their order.
    addItems(numberedItems(90));
    PracticeSelection selection(context());
    ASSERT_EQ(selection.drawRandom("藥理學").step, PracticeSelection::Drawn);
    EXPECT_EQ(CM1->ExamType, QStringLiteral("隨機選考"));
    const QVector<int> first = drawnIds();
    EXPECT_EQ(first.size(), 80);
    ASSERT_EQ(selection.drawRandom("藥理學").step, PracticeSelection::Drawn);
    EXPECT_NE(drawnIds(), first);

    ASSERT_EQ(selection.drawByKeywords("題", "", "And").step, PracticeSelection::Drawn);
    const QVector<int> byKeyword = drawnIds();
    EXPECT_EQ(byKeyword.size(), 80);
    ASSERT_EQ(selection.drawByKeywords("題", "", "And").step, PracticeSelection::Drawn);
    EXPECT_NE(drawnIds(), byKeyword);
    // The course shows both keywords joined by a plus sign; the second is empty here, so nothing
    // follows it.
    EXPECT_EQ(CM1->ExamCourse, QStringLiteral("關鍵詞: 題+"));
    EXPECT_EQ(CM1->ExamType, QStringLiteral("關鍵詞選考"));
}

TEST_P(PracticeSelectionTest, KeywordsAreBoundTextJoinedByAndOrOr)
{
    QVector<BankItem> items = numberedItems(3);
    // The keyword 心臟 is in the first two questions and 腎臟 in the first and third. So And finds 1
    // row, Or finds 3, and 心臟 alone finds 2.
    items[0].question = "心臟 與 腎臟";
    items[1].question = "心臟";
    items[2].question = "腎臟 50%";
    addItems(items);
    PracticeSelection selection(context());
    // A joiner that is not one of the two words gives the 1 row that And gives, and its text does
    // not reach the database as a command. Two empty keywords mean nothing was chosen, while a
    // blank first keyword with a filled second one is refused with a message.
    const struct
    {
        const char *first;
        const char *second;
        const char *joiner;
        PracticeSelection::Step step;
        int rows;
    } cases[] = {
        {"心臟", "腎臟", "And", PracticeSelection::Drawn, 1},
        {"心臟", "腎臟", "Or", PracticeSelection::Drawn, 3},
        {" 心臟 ", "", "Or", PracticeSelection::Drawn, 2},
        {"心臟", "腎臟", "Or; delete from NaExam", PracticeSelection::Drawn, 1},
        {"' or 1=1 --", "", "And", PracticeSelection::NoItems, 0},
        // Pattern characters typed as keywords are matched as themselves.
        {"%", "", "Or", PracticeSelection::Drawn, 1},
        {"50%", "", "Or", PracticeSelection::Drawn, 1},
        {"_", "", "Or", PracticeSelection::NoItems, 0},
        {"心臟", "!", "Or", PracticeSelection::Drawn, 2},
        {"", "", "And", PracticeSelection::Nothing, 0},
        {"  ", "腎臟", "And", PracticeSelection::Refused, 0},
    };
    for (const auto &c : cases) {
        // Closed before each case, so the row count cannot come from an earlier draw.
        CM1->CDSNaExam->close();
        const PracticeSelection::Result drawn =
            selection.drawByKeywords(QString::fromUtf8(c.first), QString::fromUtf8(c.second), c.joiner);
        EXPECT_EQ(drawn.step, c.step) << c.first << " " << c.joiner << " " << drawn.message.toStdString();
        if (c.step == PracticeSelection::Drawn)
            EXPECT_EQ(CM1->CDSNaExam->recordCount(), c.rows) << c.first << " " << c.joiner;
        if (c.step == PracticeSelection::Refused)
            EXPECT_FALSE(drawn.message.isEmpty());
    }
    // The three items are still there after the case whose joiner holds a delete statement.
    EXPECT_EQ(serverColumn("NaExamProvider", "Select * from NaExam", "id").size(), 3);
}

TEST_P(PracticeSelectionTest, ADepartmentWithoutCoursesAsksForACourseAndAFailedDrawIsRetriedThenShown)
{
    // Must come before the selection is built, which takes its size from the department.
    beStudent("學士後醫學系");
    addCourses("牙醫學系", {"口腔解剖學"});
    PracticeSelection selection(context());
    EXPECT_EQ(CM1->ExamDuration, 120);
    EXPECT_EQ(selection.size().items, 100);
    QString failure;
    // An empty list with an empty failure text means the department has no courses; a failed query
    // would fill the text.
    EXPECT_TRUE(selection.courses(&failure).isEmpty());
    EXPECT_TRUE(failure.isEmpty());
    const PracticeSelection::Result noCourse = selection.drawRandom("");
    EXPECT_EQ(noCourse.step, PracticeSelection::Refused);
    EXPECT_EQ(noCourse.message, QStringLiteral("請選擇考試科目!"));

    // From here on the draw has no server to talk to. It must report the failure with a message
    // and leave the data set closed, so that no rows pass for a drawn paper.
    server->stop();
    const PracticeSelection::Result failed = selection.drawRandom("口腔解剖學");
    EXPECT_EQ(failed.step, PracticeSelection::Failed);
    EXPECT_FALSE(failed.message.isEmpty());
    EXPECT_FALSE(CM1->CDSNaExam->isActive());
}

XUMEXAM_ON_BOTH_BACKENDS(PracticeSelectionTest);

} // namespace
} // namespace xumexam::test
