/*
 * Checks which exams the listing offers, against a running server with seeded exam rows. Each test
 * adds exams through the fixture, asks for the list and compares the ids in order. One test passes
 * the time in, the other lets the listing find the time itself and then stops the server.
 */
#include "ExamListing.h"
#include "ConsentFixture.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

class ExamListingTest : public ConsentFixture
{
protected:
    QStringList listedIds(const QVector<ExamListing::Entry> &entries)
    {
        QStringList ids;
        for (const ExamListing::Entry &entry : entries)
            ids << entry.examid;
        return ids;
    }
};

TEST_P(ExamListingTest, AStudentSeesTheOpenExamsOfTheWindowAroundNow)
{
    // At 09:00 the window runs from 08:30 to 10:00 with both ends excluded: 08:30:00 and 10:00:00
    // drop out, while 08:30:01 and 09:59:59 stay in.
    const int early = addExam(at(8, 30));
    const int justIn = addExam(at(8, 30, 1), {{"coursename", " 護理學導論 "}, {"teacher", "李老師"}});
    const int lastIn = addExam(at(9, 59, 59));
    const int late = addExam(at(10, 0));
    // A closed exam and one of another semester lie well inside the window, so only those two
    // fields can keep them out. They stay out of the unrestricted lists below too.
    addExam(at(9, 10), {{"isopen", 0}});
    addExam(at(9, 10), {{"Semester", 1}});

    ExamListing listing(context());
    QVector<ExamListing::Entry> entries;
    ASSERT_TRUE(listing.listAt(at(9, 0), false, &entries));
    EXPECT_EQ(listedIds(entries), QStringList({QString::number(justIn), QString::number(lastIn)}));
    // The course name was seeded with a space on both sides; the entry shows it trimmed.
    EXPECT_EQ(entries.value(0).text, QStringLiteral("[%1] [護理學導論] [期中考] [李老師]").arg(justIn));

    // Teachers, and the rehearsal, see every open exam of the semester at any time.
    const QStringList everyOpen = {QString::number(early), QString::number(justIn), QString::number(lastIn),
                                   QString::number(late)};
    ASSERT_TRUE(listing.listAt(at(9, 0), true, &entries));
    EXPECT_EQ(listedIds(entries), everyOpen);
    // With role 2 the flag can stay false and the list is still unrestricted.
    CM1->UserRole = 2;
    ASSERT_TRUE(listing.listAt(at(9, 0), false, &entries));
    EXPECT_EQ(listedIds(entries), everyOpen);
}

TEST_P(ExamListingTest, TheListingTakesTheServersTimeAndReportsAServerThatIsGone)
{
    const int soon = addExam(at(9, 10));
    addExam(at(11, 0));
    ExamListing listing(context());
    const ExamListing::Result listed = listing.list(false);
    EXPECT_EQ(listed.step, ExamListing::Listed);
    EXPECT_TRUE(listed.message.isEmpty());
    EXPECT_EQ(listedIds(listed.entries), QStringList{QString::number(soon)});
    // The exam data set stays on the listed exams, where the chosen one is found.
    EXPECT_EQ(CM1->CDSXumexamid->recordCount(), 1);

    server->stop();
    const ExamListing::Result failed = listing.list(false);
    EXPECT_EQ(failed.step, ExamListing::ConnectionProblem);
    EXPECT_EQ(failed.message, QStringLiteral("連線有問題!"));
}

XUMEXAM_ON_BOTH_BACKENDS(ExamListingTest);

} // namespace
