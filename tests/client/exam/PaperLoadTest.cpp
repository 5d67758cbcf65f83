/*
 * Takes an exam from the consent form's entries to a loaded paper, with the item order drawn from
 * the workstation's tick count. The fixture adds an exam with four items, lists the exams and
 * selects this one, since PaperLoad works on the selected exam. Each test then calls prepare,
 * which draws the version and fills the session, and loadPaper, which fetches the items in that
 * order and records the version on the server. The tests compare the loaded questions and the
 * stored rows with what the tick count should give.
 */
#include "PaperLoad.h"
#include "ConsentFixture.h"
#include "ExamListing.h"
#include "PaperSelection.h"
#include "PaperVersion.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

// Four items whose order keys give each ordering of them its own order.
const QVector<ItemRow> kItems = {
    {"甲", 3, 1, 4, 2}, {"乙", 1, 4, 2, 3}, {"丙", 4, 2, 1, 4}, {"丁", 2, 3, 3, 1}};

class PaperLoadTest : public ConsentFixture
{
protected:
    void SetUp() override
    {
        ConsentFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The course name is stored with blanks around it, and entries() passes it the same way,
        // so that the test can see the session receive it trimmed.
        examid = addExam(at(9, 5), {{"coursename", " 計算機概論 "}});
        addItems(examid, kItems);
        ExamListing listing(context());
        // Listing comes before selecting, as it does for the user. The assertions stop the setup
        // at the step that failed instead of letting a later load fail for an unclear reason.
        ASSERT_EQ(listing.list(false).step, ExamListing::Listed);
        PaperSelection selection(context());
        ASSERT_EQ(selection.select(QString::number(examid), false).step, PaperSelection::Selected);
    }

    PaperLoad::Entries entries() const
    {
        return {QStringLiteral(" 計算機概論 "), QStringLiteral("期中考"), QStringLiteral("112"),
                QStringLiteral("2")};
    }

    QVariantList storedVersions()
    {
        // Filtered by exam and candidate, so the result holds one version for each load this
        // candidate has made of this exam.
        return serverColumn("DSPExamOrderSequence",
                            "Select * from ExamOrderSequence where Examid = :Q1 and Userid = :Q2",
                            "OrderSequence", {{"Q1", examid}, {"Q2", "5001"}});
    }

    int examid = 0;
};

TEST_P(PaperLoadTest, TwoTickCountsGiveTwoVersionsEachLoadedInItsOrderAndRecorded)
{
    // The version is the tick count modulo 30, plus one: 1 gives 2, and 38 leaves 8 and gives 9.
    // For version 2 the OrderbyC keys of 甲乙丙丁 are 4, 2, 1, 3, hence 丙乙丁甲. For version 9 the
    // OrderbyA keys are 3, 1, 4, 2, which descending gives 丙甲丁乙.
    const struct
    {
        quint32 ticks;
        int version, wait;
        QStringList questions;
    } cases[] = {
        // version 2: order by OrderbyC; version 9: order by OrderbyA Desc
        {1, 2, 2, {"丙", "乙", "丁", "甲"}},
        {38, 9, 1, {"丙", "甲", "丁", "乙"}},
    };
    const QDateTime workstationTimes[] = {at(9, 1, 10), at(9, 2, 20)};
    QVariantList recorded;
    // Both passes load the same exam for the same candidate, so the stored versions must grow from
    // {2} to {2, 9}: a second load adds a row and does not replace the first.
    for (int i = 0; i < 2; ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.version);
        environment->workstation().setTickCount(c.ticks);
        environment->workstation().setCurrentDateTime(workstationTimes[i]);
        PaperLoad load(context());
        const PaperLoad::Result prepared = load.prepare(entries(), false);
        ASSERT_EQ(prepared.step, PaperLoad::Drawn) << prepared.message.toStdString();
        EXPECT_EQ(load.OrderSequence(), c.version);
        EXPECT_EQ(load.SQLOrder(), c.wait);
        EXPECT_EQ(load.IndexStr(), PaperVersion::orderClause(c.version));
        EXPECT_EQ(CM1->TestVersion, QString::number(c.version));
        EXPECT_EQ(CM1->ExamCourse, QStringLiteral("計算機概論"));
        EXPECT_EQ(CM1->ExamYear, 112);
        EXPECT_EQ(CM1->Examdate, at(9, 5));
        EXPECT_EQ(CM1->TeacherName, QStringLiteral("王老師"));

        const PaperLoad::Result loaded = load.loadPaper();
        ASSERT_EQ(loaded.step, PaperLoad::Loaded) << loaded.message.toStdString();
        EXPECT_EQ(loadedQuestions(), c.questions);
        recorded << c.version;
        EXPECT_EQ(storedVersions(), recorded);
    }
    // The second row carries the workstation time set for the second pass, not that of the first.
    EXPECT_EQ(serverColumn("DSPExamOrderSequence", "Select * from ExamOrderSequence where Examid = :Q1",
                           "Examtime", {{"Q1", examid}})
                  .value(1)
                  .toDateTime(),
              at(9, 2, 20));
}

TEST_P(PaperLoadTest, EveryVersionLoadsEveryItem)
{
    PaperLoad load(context());
    QSet<QStringList> orders;
    // Consecutive tick counts from 0 to Count - 1 draw each version exactly once.
    for (quint32 ticks = 0; ticks < quint32(PaperVersion::Count); ++ticks) {
        environment->workstation().setTickCount(ticks);
        ASSERT_EQ(load.prepare(entries(), false).step, PaperLoad::Drawn);
        const PaperLoad::Result loaded = load.loadPaper();
        ASSERT_EQ(loaded.step, PaperLoad::Loaded)
            << load.IndexStr().toStdString() << loaded.message.toStdString();
        QStringList questions = loadedQuestions();
        // The loaded order is kept before the sort below. Sorting then removes the order, so the
        // comparison fails only if an item is missing, doubled or foreign.
        orders.insert(questions);
        questions.sort();
        EXPECT_EQ(questions, QStringList({"丁", "丙", "乙", "甲"})) << load.IndexStr().toStdString();
    }
    // Different versions may give the same order with only four items, so the test asks for more
    // than four distinct orders, not for one per version.
    EXPECT_GT(orders.size(), 4);
    EXPECT_EQ(storedVersions().size(), PaperVersion::Count);
}

TEST_P(PaperLoadTest, AnEmptyPanelIsRefusedOutsideTheRehearsal)
{
    PaperLoad load(context());
    // The same empty entries are refused with the rehearsal flag off and accepted with it on, so
    // the flag alone decides.
    const PaperLoad::Result refused = load.prepare({}, false);
    EXPECT_EQ(refused.step, PaperLoad::NoPaper);
    EXPECT_EQ(refused.message, QStringLiteral("請選擇正確之試卷編號!"));
    EXPECT_EQ(load.prepare({}, true).step, PaperLoad::Drawn);

    // The server stops after a successful prepare, so the error comes from loading the paper and
    // not from the preparation.
    server->stop();
    EXPECT_EQ(load.loadPaper().step, PaperLoad::ServerError);
}

XUMEXAM_ON_BOTH_BACKENDS(PaperLoadTest);

} // namespace
