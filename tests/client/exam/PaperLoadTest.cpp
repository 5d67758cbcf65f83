/*
 * Checks how a candidate's paper gets its version, meaning the order of its items, and how it
 * keeps that version over repeated entries. SetUp walks the real path of listing the exams and
 * selecting one, so PaperLoad starts from the state those steps leave. In each test prepare comes
 * first and draws a version from the tick count; loadPaper then looks at what the server has
 * recorded for this candidate, records the draw if there is nothing, and opens the items in the
 * order that holds.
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
        // The spaces around the course name are deliberate: entries() passes them on, and prepare
        // has to store the name trimmed.
        examid = addExam(at(9, 5), {{"coursename", " 計算機概論 "}});
        addItems(examid, kItems);
        ExamListing listing(context());
        ASSERT_EQ(listing.list(false).step, ExamListing::Listed);
        PaperSelection selection(context());
        ASSERT_EQ(selection.select(QString::number(examid), false).step, PaperSelection::Selected);
    }

    PaperLoad::Entries entries() const
    {
        return {QStringLiteral(" 計算機概論 "), QStringLiteral("期中考"), QStringLiteral("112"),
                QStringLiteral("2")};
    }

    // Reads the versions recorded for candidate 5001 only, one value per row, so a second row
    // would show as a longer list.
    QVariantList storedVersions()
    {
        return serverColumn("DSPExamOrderSequence",
                            "Select * from ExamOrderSequence where Examid = :Q1 and Userid = :Q2",
                            "OrderSequence", {{"Q1", examid}, {"Q2", "5001"}});
    }

    int examid = 0;
};

// The three drawn numbers fit one more than the ticks modulo 30: 1 gives 2, 38 gives 8 + 1 = 9,
// and 76 gives 16 + 1 = 17. They differ so that a version kept from the first entry cannot be
// mistaken for a new draw.
TEST_P(PaperLoadTest, TheFirstEntryDrawsAndRecordsTheVersionEveryLaterOneKeepsIt)
{
    // Entries at other tick counts: the first draws version 2 (order by OrderbyC), the later ones
    // (the paper chosen again, an entry after the login record was deleted) would draw 9 and 17.
    const struct
    {
        quint32 ticks;
        int drawn, wait;
    } entriesAt[] = {{1, 2, 2}, {38, 9, 1}, {76, 17, 1}};
    for (const auto &entry : entriesAt) {
        SCOPED_TRACE(entry.ticks);
        environment->workstation().setTickCount(entry.ticks);
        environment->workstation().setCurrentDateTime(at(9, 1, 10).addSecs(entry.ticks));
        // A new object for each entry, so that the version cannot simply be remembered in a member
        // from the entry before.
        PaperLoad load(context());
        const PaperLoad::Result prepared = load.prepare(entries(), false);
        ASSERT_EQ(prepared.step, PaperLoad::Drawn) << prepared.message.toStdString();
        // prepare reports its own draw even when a version is already recorded; only loadPaper
        // puts the recorded one in its place, as the same call shows further down.
        EXPECT_EQ(load.OrderSequence(), entry.drawn);
        EXPECT_EQ(load.SQLOrder(), entry.wait);
        EXPECT_EQ(CM1->ExamCourse, QStringLiteral("計算機概論"));
        EXPECT_EQ(CM1->ExamYear, 112);
        EXPECT_EQ(CM1->Examdate, at(9, 5));
        EXPECT_EQ(CM1->TeacherName, QStringLiteral("王老師"));

        const PaperLoad::Result loaded = load.loadPaper();
        ASSERT_EQ(loaded.step, PaperLoad::Loaded) << loaded.message.toStdString();
        EXPECT_EQ(load.OrderSequence(), 2);
        EXPECT_EQ(load.IndexStr(), PaperVersion::orderClause(2));
        EXPECT_EQ(CM1->TestVersion, QStringLiteral("2"));
        // Version 2 sorts by the third number in kItems: 丙 has 1, 乙 2, 丁 3 and 甲 4.
        EXPECT_EQ(loadedQuestions(), QStringList({"丙", "乙", "丁", "甲"}));
        EXPECT_EQ(storedVersions(), QVariantList{2});
    }
    // One row with the time of the first entry, 09:01:10 plus 1 second. The later entries, at
    // 09:01:48 and 09:02:26, neither add a row nor change the time.
    EXPECT_EQ(serverColumn("DSPExamOrderSequence", "Select * from ExamOrderSequence where Examid = :Q1",
                           "Examtime", {{"Q1", examid}}),
              QVariantList{at(9, 1, 11)});
}

TEST_P(PaperLoadTest, OfSeveralRecordedVersionsTheLatestHolds)
{
    // An attempt begun before every entry kept its version has a row per choice of the paper.
    insertRows(
        "DSPExamOrderSequence",
        {row({{"Examid", examid}, {"Userid", "5001"}, {"OrderSequence", 9}, {"Examtime", at(8, 58)}}),
         row({{"Examid", examid}, {"Userid", "5001"}, {"OrderSequence", 2}, {"Examtime", at(8, 59)}})});
    // These ticks would draw 17, a version in neither of the two rows, so a fresh draw would be
    // noticed.
    environment->workstation().setTickCount(76);
    PaperLoad load(context());
    ASSERT_EQ(load.prepare(entries(), false).step, PaperLoad::Drawn);
    ASSERT_EQ(load.loadPaper().step, PaperLoad::Loaded);
    EXPECT_EQ(CM1->TestVersion, QStringLiteral("2"));
    EXPECT_EQ(loadedQuestions(), QStringList({"丙", "乙", "丁", "甲"}));
    // Still the two rows from above: an attempt that has a recorded version gets no further row.
    EXPECT_EQ(storedVersions().size(), 2);
}

TEST_P(PaperLoadTest, EveryVersionLoadsEveryItem)
{
    // One object serves all the candidates here, so each prepare and loadPaper has to replace what
    // the candidate before left in it.
    PaperLoad load(context());
    QSet<QStringList> orders;
    for (quint32 ticks = 0; ticks < quint32(PaperVersion::Count); ++ticks) {
        // A candidate of their own each: an attempt keeps the version it drew.
        signIn(QStringLiteral("60%1").arg(ticks, 2, 10, QLatin1Char('0')), 1);
        environment->workstation().setTickCount(ticks);
        ASSERT_EQ(load.prepare(entries(), false).step, PaperLoad::Drawn);
        const PaperLoad::Result loaded = load.loadPaper();
        ASSERT_EQ(loaded.step, PaperLoad::Loaded)
            << load.IndexStr().toStdString() << loaded.message.toStdString();
        QStringList questions = loadedQuestions();
        // Stored before the sort below, which would make all the orders equal.
        orders.insert(questions);
        questions.sort();
        EXPECT_EQ(questions, QStringList({"丁", "丙", "乙", "甲"})) << load.IndexStr().toStdString();
    }
    // The four order columns, each sorted upwards, give four different orders. More than four
    // shows that the versions do more than pick one column.
    EXPECT_GT(orders.size(), 4);
    EXPECT_EQ(serverColumn("DSPExamOrderSequence", "Select * from ExamOrderSequence where Examid = :Q1",
                           "OrderSequence", {{"Q1", examid}})
                  .size(),
              PaperVersion::Count);
}

// With empty entries the second argument decides: false refuses them with a message, true lets the
// draw go ahead. The draw is made before the server is stopped, so the error at the end belongs to
// loadPaper.
TEST_P(PaperLoadTest, AnEmptyPanelIsRefusedOutsideTheRehearsal)
{
    PaperLoad load(context());
    const PaperLoad::Result refused = load.prepare({}, false);
    EXPECT_EQ(refused.step, PaperLoad::NoPaper);
    EXPECT_EQ(refused.message, QStringLiteral("請選擇正確之試卷編號!"));
    EXPECT_EQ(load.prepare({}, true).step, PaperLoad::Drawn);

    server->stop();
    EXPECT_EQ(load.loadPaper().step, PaperLoad::ServerError);
}

XUMEXAM_ON_BOTH_BACKENDS(PaperLoadTest);

} // namespace
