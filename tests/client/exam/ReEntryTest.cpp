/*
 * Runs ReEntry against a test server: a candidate who already had a paper gets the same version
 * back, with extra minutes. The fixture puts one exam with three questions on the server and
 * passes the proctor password; each test then adds the paper versions it needs and calls reenter()
 * with the exam id, the code and the minutes as typed text. Results are read from the returned
 * step and message, from the shared CM1 and from the server's own rows.
 */
#include "ReEntry.h"
#include "ConsentFixture.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

// Holds one exam and its code for the tests. It stores no paper version itself, so a test that
// calls no addVersion() sees a candidate who never got the paper.
class ReEntryTest : public ConsentFixture
{
protected:
    void SetUp() override
    {
        ConsentFixture::SetUp();
        // A skip or fatal failure in the base SetUp() returns only from that function, so it has
        // to be asked for here before the server is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The blanks around the course name are deliberate: the name must arrive in CM1 without
        // them.
        examid = addExam(at(8, 40), {{"coursename", " 計算機概論 "},
                                     {"examyear", 111},
                                     {"Semester", 1},
                                     {"AnsQuiz", 1},
                                     {"teacher", "王老師"}});
        code = QString::number(examidkeyOf(examid));
        // version 2: order by OrderbyC; version 9: order by OrderbyA Desc
        addItems(examid, {{"甲", 3, 1, 4, 2, 1}, {"乙", 1, 4, 2, 3, 2}, {"丙", 4, 2, 1, 4, 3}});
        insertRows("ExamAnsProvider", {row({{"examid", examid}, {"AnsScore", 10}})});
        // The form asks the proctor password before the re-entry; the server then lets it act
        // for this candidate.
        ASSERT_TRUE(ReEntry(context()).isProctorPassword(QStringLiteral("proctor-77")));
    }

    // Stores one paper version given out at examtime, by default for 5001, the candidate who
    // re-enters.
    void addVersion(int version, const QDateTime &examtime, const QString &userid = QStringLiteral("5001"))
    {
        insertRows("DSPExamOrderSequence", {row({{"Examid", examid},
                                                 {"Userid", userid},
                                                 {"OrderSequence", version},
                                                 {"Examtime", examtime}})});
    }

    // Returns one entry for each extension row of candidate 5001, so the length of the list also
    // shows whether a second row was added.
    QVariantList delayMinutes()
    {
        return serverColumn("ExamDelayProvider",
                            "Select * from ExamDelay where examid = :Q1 and Userid = :Q2", "ExamDelayTime",
                            {{"Q1", examid}, {"Q2", "5001"}});
    }

    int examid = 0;
    QString code;
};

TEST_P(ReEntryTest, TheLatestVersionOfTheCandidateComesBackWithItsOrder)
{
    // The third sort value of 甲, 乙 and 丙 is 4, 2, 1, so version 2 gives 丙, 乙, 甲. The first one is
    // 3, 1, 4 and runs downwards for version 9: 丙, 甲, 乙.
    const struct
    {
        const char *what;
        QVector<QPair<int, QDateTime>> versions;
        QString version;
        QStringList questions;
    } cases[] = {
        {"one version", {{2, at(8, 41)}}, "2", {"丙", "乙", "甲"}},
        // The paper was chosen again later, or the rows are stored out of order.
        {"the latest of several", {{9, at(8, 50)}, {2, at(8, 45)}}, "9", {"丙", "甲", "乙"}},
        {"the one stored last of two at the same time",
         {{9, at(8, 55)}, {2, at(8, 55)}},
         "2",
         {"丙", "乙", "甲"}},
    };
    // Rows of earlier cases stay on the server, so the cases must run in order of time: the newest
    // row moves from 8:41 to 8:50 to 8:55. A new case needs a later time than those before it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto &[version, examtime] : c.versions)
            addVersion(version, examtime);
        // At 9:30 this is the newest row of all, so it would win if the search did not look at the
        // candidate.
        addVersion(30, at(9, 30), QStringLiteral("5002")); // another candidate's
        ReEntry reEntry(context());
        const ReEntry::Result result = reEntry.reenter(QString::number(examid), code, QStringLiteral("15"));
        ASSERT_EQ(result.step, ReEntry::OpenSession) << result.message.toStdString();
        EXPECT_EQ(CM1->TestVersion, c.version);
        EXPECT_EQ(loadedQuestions(), c.questions);
    }
    EXPECT_EQ(CM1->Examid, examid);
    EXPECT_EQ(CM1->ExamCourse, QStringLiteral("計算機概論"));
    EXPECT_EQ(CM1->ExamYear, 111);
    EXPECT_EQ(CM1->ExamSemester, 1);
    EXPECT_EQ(CM1->examidkey, code.toInt());
    EXPECT_EQ(CM1->Examdate, at(8, 40));
    EXPECT_EQ(CM1->AnsScore, 10);
    // Equals the last numbers given to addItems(), 1 + 2 + 3.
    EXPECT_DOUBLE_EQ(CM1->ChoiceScore, 6.0);
}

// Follows the extension row through two re-entries: 15 minutes are stored with the exam's code,
// then 5 replace them in the same row. The second call has blanks around the exam id, which must
// not keep it from finding the exam.
TEST_P(ReEntryTest, TheExtraTimeIsGrantedUnderTheExamsCode)
{
    addVersion(2, at(8, 41));
    ReEntry reEntry(context());
    ASSERT_EQ(reEntry.reenter(QString::number(examid), code, QStringLiteral("15")).step,
              ReEntry::OpenSession);
    EXPECT_EQ(delayMinutes(), QVariantList{15});
    EXPECT_EQ(serverColumn("ExamDelayProvider", "Select * from ExamDelay where examid = :Q1", "ExamCode",
                           {{"Q1", examid}}),
              QVariantList{code.toInt()});

    // A second re-entry changes the grant instead of adding one.
    ASSERT_EQ(reEntry.reenter(QStringLiteral(" %1 ").arg(examid), code, QStringLiteral("5")).step,
              ReEntry::OpenSession);
    EXPECT_EQ(delayMinutes(), QVariantList{5});
}

TEST_P(ReEntryTest, AWrongExamOrNoVersionStopsTheReEntry)
{
    // An empty or blank field is ignored without a message, while a wrong code or an id that is no
    // number is answered with one. The last case has the right id and code, so it gets past the
    // exam check and stops at the missing version.
    const struct
    {
        const char *what;
        QString examid, code;
        ReEntry::Step step;
        const char *message;
    } cases[] = {
        {"no exam id", QStringLiteral(" "), code, ReEntry::Ignored, ""},
        {"no code", QString::number(examid), QString(), ReEntry::Ignored, ""},
        {"another exam's code", QString::number(examid), QStringLiteral("100000"), ReEntry::WrongExam,
         "試卷資訊錯誤!請重新輸入"},
        {"no number", QStringLiteral("abc"), code, ReEntry::WrongExam, "試卷資訊錯誤!請重新輸入"},
        {"the candidate never got the paper", QString::number(examid), code, ReEntry::NoPaperVersion,
         "查無考試排序資訊!"},
    };
    ReEntry reEntry(context());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ReEntry::Result result = reEntry.reenter(c.examid, c.code, QStringLiteral("15"));
        EXPECT_EQ(result.step, c.step);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
    }

    // With the server gone the same input must come back as Failed with a message, not as a wrong
    // exam or a missing version. Only the start of the message is compared.
    server->stop();
    const ReEntry::Result failed = reEntry.reenter(QString::number(examid), code, QStringLiteral("15"));
    EXPECT_EQ(failed.step, ReEntry::Failed);
    EXPECT_TRUE(failed.message.startsWith(QStringLiteral("ClientDataSet error raised, with message : ")))
        << failed.message.toStdString();
}

TEST_P(ReEntryTest, TheProctorPasswordAndTheStaffCodesComeFromTheSettings)
{
    ReEntry reEntry(context());
    EXPECT_TRUE(reEntry.isProctorPassword(QStringLiteral("proctor-77")));
    EXPECT_FALSE(reEntry.isProctorPassword(QStringLiteral("proctor-78")));
    EXPECT_TRUE(reEntry.isStaffCode(QStringLiteral("246810")));
    EXPECT_FALSE(reEntry.isStaffCode(QStringLiteral("246811")));
}

// TEST_P only defines the tests; they run through this instantiation, so it has to stay at the end
// of the file.
XUMEXAM_ON_BOTH_BACKENDS(ReEntryTest);

} // namespace
