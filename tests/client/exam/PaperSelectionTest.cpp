/*
 * Checks the choice of an exam: who may go on, what the session receives, and which copy drives
 * are found. The fixture's choose() lists the exams first and then selects one by its id, as text.
 * A selection returns a step, a message and the values for the exam panel, and it writes the
 * exam's settings and point totals to CM1. A refusal is an ordinary result with its own step and
 * message.
 */
#include "PaperSelection.h"
#include "ConsentFixture.h"
#include "ExamListing.h"
#include "RehearsalExam.h"

#include <QDir>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class PaperSelectionTest : public ConsentFixture
{
protected:
    // Lists as the user does, then chooses examid.
    PaperSelection::Result choose(int examid)
    {
        // The listing is run anew for each choice, so it includes exams added since the last one
        // and follows whoever is signed in now.
        ExamListing listing(context());
        EXPECT_EQ(listing.list(false).step, ExamListing::Listed);
        PaperSelection selection(context());
        return selection.select(QString::number(examid), false);
    }
};

TEST_P(PaperSelectionTest, OnlyTheExamsCreatorAndEnrolledStudentsMayGoOn)
{
    // The two exams differ in their access rule. The first is open to any student but only to its
    // creator among teachers; the second, with ExamInf set to 1, asks students for an enrolment.
    const int ownExam = addExam(at(9, 5), {{"creatorid", 5123}});
    // The trailing blank in the course number must not prevent the match with the enrolment row's
    // "2002".
    const int enrolledOnly = addExam(at(9, 5), {{"ExamInf", 1}, {"CourseID", "2002 "}});
    insertRows("ExamCourseUserProvider",
               {row({{"syear", "112"}, {"sem", "2"}, {"seqno", "2002"}, {"userid", "5002"}})});
    const struct
    {
        const char *what;
        const char *userid;
        int role;
        int examid;
        PaperSelection::Step step;
        const char *message;
    } cases[] = {
        // The exam keeps its creator as a number; the staff number is written with a leading zero.
        {"the creator", "05123", 2, ownExam, PaperSelection::Selected, ""},
        {"another teacher", "05124", 2, ownExam, PaperSelection::NotCreator,
         "你不是出題老師，目前沒有權限測試該考題!"},
        {"a student of another course", "5001", 1, enrolledOnly, PaperSelection::NotEnrolled,
         "你尚未修讀本考試課程! 若有問題請與教務處聯繫!"},
        {"an enrolled student", "5002", 1, enrolledOnly, PaperSelection::Selected, ""},
        {"a student, the exam open to all", "5001", 1, ownExam, PaperSelection::Selected, ""},
        // Exam-office staff try any exam and are not asked for an enrolment.
        {"staff", "7001", 4, enrolledOnly, PaperSelection::Selected, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        signIn(QString::fromLatin1(c.userid), c.role);
        const PaperSelection::Result result = choose(c.examid);
        EXPECT_EQ(result.step, c.step);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
    }
    // The last case selected the second exam, whose course number reaches the session without its
    // trailing blank.
    EXPECT_EQ(CM1->CourseID, QStringLiteral("2002"));
}

TEST_P(PaperSelectionTest, NothingChosenOrNoRehearsalExamStops)
{
    PaperSelection selection(context());
    // Without an id, and with no rehearsal exam stored yet, both modes end the same way. The exam
    // must therefore be added after this loop.
    for (bool rehearsal : {false, true}) {
        const PaperSelection::Result result = selection.select(QString(), rehearsal);
        EXPECT_EQ(result.step, PaperSelection::NothingChosen) << rehearsal;
        EXPECT_EQ(result.message, QStringLiteral("未選試卷或沒有試卷可進行考試!"));
    }

    // The rehearsal exam is taken by its id, whatever the listing holds.
    addExam(at(8, 0).addDays(-1), {{"examid", RehearsalExam::Examid}, {"coursename", "電腦測驗練習"}});
    const PaperSelection::Result rehearsal = selection.select(QString(), true);
    EXPECT_EQ(rehearsal.step, PaperSelection::Selected);
    EXPECT_EQ(rehearsal.course, QStringLiteral("電腦測驗練習"));
    EXPECT_EQ(CM1->Examid, RehearsalExam::Examid);
}

TEST_P(PaperSelectionTest, TheExamPanelAndTheSessionTakeTheExamAndItsPointTotals)
{
    // Blanks sum to 1.25 + 1.25 = 2.5, which rounds to 2, and 1.5 + 2.0 = 3.5, which rounds to 4:
    // a half goes to the even neighbour. Rounding follows the summing, since 1.25 rounded first
    // would give 1 + 1 = 2 but 1.5 and 2.0 would also hide the difference. Essay points are whole,
    // 3 + 4 = 7.
    const struct
    {
        const char *what;
        int fillQuiz, ansQuiz;
        QVector<double> blanks;
        QVector<int> essays;
        int fillScore, ansScore;
    } cases[] = {
        {"halves go to the even neighbour, down", 1, 1, {1.25, 1.25}, {3, 4}, 2, 7},
        {"and up", 1, 0, {1.5, 2.0}, {5}, 4, 0},
        {"parts the exam does not have count nothing", 0, 0, {4}, {5}, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int examid = addExam(at(9, 5), {{"FillQuiz", c.fillQuiz},
                                              {"AnsQuiz", c.ansQuiz},
                                              {"examtime", 40},
                                              {"email", 1},
                                              {"CourseID", " 3003 "}});
        // Rows are stored even for a part the exam has switched off, so a total of 0 shows that
        // the flag decides and not the absence of rows.
        QVector<QVariantMap> blanks, essays;
        for (double score : c.blanks)
            blanks << row({{"examid", examid}, {"Score", score}});
        for (int score : c.essays)
            essays << row({{"examid", examid}, {"AnsScore", score}});
        insertRows("DSPExamFill", blanks);
        insertRows("ExamAnsProvider", essays);

        const PaperSelection::Result result = choose(examid);
        ASSERT_EQ(result.step, PaperSelection::Selected);
        EXPECT_EQ(CM1->FillScore, c.fillScore);
        EXPECT_EQ(CM1->AnsScore, c.ansScore);
        EXPECT_EQ(result.course, QStringLiteral("計算機概論"));
        EXPECT_EQ(result.type, QStringLiteral("期中考")); // the server keeps it padded
        EXPECT_EQ(result.year, 112);
        EXPECT_EQ(result.semester, 2);
        EXPECT_EQ(CM1->Examid, examid);
        // Stored as " 3003 " above, so the blanks on both sides have to be removed.
        EXPECT_EQ(CM1->CourseID, QStringLiteral("3003"));
        EXPECT_EQ(CM1->ExamDuration, 40);
        EXPECT_EQ(CM1->IsEmail, 1);
        EXPECT_EQ(CM1->isCheck, 1);
    }
}

TEST_P(PaperSelectionTest, TheDrivesAreProbedFirstEvenForARefusal)
{
    const QString d = environment->folder() + QStringLiteral("/drive-d");
    const QString e = environment->folder() + QStringLiteral("/drive-e");
    QDir().mkpath(d);
    QDir().mkpath(e);
    // The two letters correspond to indexes 1 and 2 of SaveArray in the result below.
    environment->workstation().setDriveFolder(QStringLiteral("D:\\"), d);
    environment->workstation().setDriveFolder(QStringLiteral("E:\\"), e);
    CM1->SaveArray[5] = 1; // a drive marked by an earlier probe that is gone now

    PaperSelection selection(context());
    // No exam is given, so the selection is refused; the label and the array must be up to date
    // all the same.
    const PaperSelection::Result result = selection.select(QString(), false);
    EXPECT_EQ(result.step, PaperSelection::NothingChosen);
    EXPECT_EQ(result.driveLabel, QStringLiteral("暫存USB磁碟:  D:\\ E:\\ "));
    // The whole array is compared, because the probe must clear the old mark at index 5 as well as
    // set the two drives present.
    EXPECT_EQ(CM1->SaveArray, (std::array<int, 11>{0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

XUMEXAM_ON_BOTH_BACKENDS(PaperSelectionTest);

} // namespace
