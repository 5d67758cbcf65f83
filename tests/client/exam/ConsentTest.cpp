/*
 * Takes a candidate from a chosen paper through the consent and on to the start of the session,
 * and checks what each moment, role or failure leads to. Exams are placed some minutes before or
 * after 09:00, where the server's clock starts. choosePaper must come before agree, since the
 * consent works on the exam and items that it leaves in the module. The tests then look at the
 * step and message returned, the entry rows on the server and the picture files on disk.
 */
#include "Consent.h"
#include "ConsentFixture.h"
#include "ExamListing.h"
#include "ExamStart.h"
#include "PaperLoad.h"
#include "PaperSelection.h"
#include "RehearsalExam.h"

#include <QDir>
#include <QFile>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The candidate has chosen the paper and its items are loaded; the consent follows. Exams start
// relative to the server's clock, which runs on from 09:00.
class ConsentTest : public ConsentFixture
{
protected:
    // Listed and chosen as the exam office would, so that the paper is there whatever the time:
    // a student lists the exams of the moment he lists them, and may agree a while later.
    void choosePaper(int examid, bool rehearsal = false)
    {
        // Role 4 holds only for listing and choosing. The candidate's own role is put back before
        // the selection is checked, so a refused selection doesn't leave the module in the wrong
        // role, and the paper is loaded under the role the test set.
        const int role = CM1->UserRole;
        CM1->UserRole = 4;
        ExamListing listing(context());
        ASSERT_EQ(listing.list(false).step, ExamListing::Listed);
        PaperSelection selection(context());
        const PaperSelection::Result selected = selection.select(QString::number(examid), rehearsal);
        CM1->UserRole = role;
        ASSERT_EQ(selected.step, PaperSelection::Selected) << selected.message.toStdString();
        PaperLoad load(context());
        ASSERT_EQ(load.prepare({selected.course, selected.type, QString::number(selected.year),
                                QString::number(selected.semester)},
                               rehearsal)
                      .step,
                  PaperLoad::Drawn);
        ASSERT_EQ(load.loadPaper().step, PaperLoad::Loaded);
    }

    // The three steps of the consent as the form takes them; the step the last one reached.
    Consent::Result agree(bool rehearsal = false)
    {
        // One Consent object goes through all three steps. The first step that doesn't pass is
        // returned as it is, so a closed window or a failed download never gets as far as writing
        // an entry record.
        Consent consent(context());
        const Consent::Result window = consent.checkWindow(rehearsal);
        if (window.step != Consent::Allowed)
            return window;
        const Consent::Result download = consent.downloadPaper({});
        if (download.step != Consent::Downloaded)
            return download;
        return consent.recordEntry(rehearsal);
    }

    // Gives one key per entry row of the exam, so its size tells how many times an entry was
    // recorded.
    QVariantList entryKeys(int examid)
    {
        return serverColumn("DSPExamLog", "Select * from ExamLog where Examid = :Q1", "logkey",
                            {{"Q1", examid}});
    }

    // The folder is named by exam and then by student 5001, the one the fixture signs in. Picture
    // 5 of exam 12 would be xumexamfile/12/5001/5.bmp.
    QString candidateFile(int examid, int picture) const
    {
        return QDir(environment->folder())
            .filePath(QStringLiteral("xumexamfile/%1/5001/%2.bmp").arg(examid).arg(picture));
    }
};

TEST_P(ConsentTest, AStudentGetsThePaperFromTenMinutesBeforeTheStartUntilHalfAnHourAfter)
{
    // Each limit has a case on either side: 12 and 7 minutes around the ten before the start, 25
    // and 41 around the thirty after it. The last case is 65 minutes late, whose minute part is
    // only 5, so a check that ignored the hours would let it in.
    const struct
    {
        const char *what;
        int minutesFromNow;
        Consent::Step step;
        const char *message;
    } cases[] = {
        {"12 minutes ahead", 12, Consent::Refused, "考試前 10 分鐘未到，目前不能下載試題!"},
        {"7 minutes ahead", 7, Consent::Countdown, ""},
        {"started 25 minutes ago", -25, Consent::StartAtOnce, ""},
        {"started 41 minutes ago", -41, Consent::Refused, "目前尚不能下載試題!"},
        {"started an hour and 5 minutes ago", -65, Consent::Refused, "目前尚不能下載試題!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Minus 25 minutes is minus 1500 seconds, which puts the start at 08:35.
        const int examid = addExam(at(9, 0).addSecs(c.minutesFromNow * 60));
        choosePaper(examid);
        const Consent::Result result = agree();
        EXPECT_EQ(result.step, c.step);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        if (c.step == Consent::Countdown) {
            // The server's clock has run on by a moment since 09:00.
            EXPECT_LE(result.countdownSeconds, 7 * 60);
            EXPECT_GE(result.countdownSeconds, 7 * 60 - 5);
        }
        // A countdown records the entry just as an immediate start does; only a refusal leaves no
        // row.
        EXPECT_EQ(entryKeys(examid).size(), c.step == Consent::Refused ? 0 : 1);
    }
}

TEST_P(ConsentTest, TheEntryIsRecordedOnceAndASecondConsentIsRefused)
{
    const int examid = addExam(at(8, 55));
    choosePaper(examid);
    const Consent::Result first = agree();
    EXPECT_EQ(first.step, Consent::StartAtOnce);
    const QVariantList keys = entryKeys(examid);
    ASSERT_EQ(keys.size(), 1);
    // The key has six digits, from 100000 to 999998, and the module must hold the same one as the
    // stored row.
    EXPECT_GE(keys[0].toInt(), 100000);
    EXPECT_LE(keys[0].toInt(), 999998);
    EXPECT_EQ(CM1->Logkey, keys[0].toInt());
    const QDateTime logdate =
        serverColumn("DSPExamLog", "Select * from ExamLog where Examid = :Q1", "logdate", {{"Q1", examid}})
            .value(0)
            .toDateTime();
    // The date is compared with the server's clock, which stands in February 2024, so a record
    // stamped with the workstation's real time would fail here.
    EXPECT_LT(qAbs(logdate.secsTo(at(9, 0))), 60);

    // Choosing and loading the paper again still succeeds; it is the consent that turns the
    // candidate away, and the row count stays at one.
    choosePaper(examid);
    const Consent::Result second = agree();
    EXPECT_EQ(second.step, Consent::EntryExists);
    EXPECT_EQ(second.message, QStringLiteral("考生已有登入紀錄，請洽試務人員處理!"));
    EXPECT_EQ(entryKeys(examid).size(), 1);
}

TEST_P(ConsentTest, TheRehearsalAndNonStudentsHaveNoWindowAndNoEntryRecord)
{
    // Yesterday at 08:00 is long past the half hour, so a student's ordinary exam would be refused
    // at this time.
    addExam(at(8, 0).addDays(-1), {{"examid", RehearsalExam::Examid}});
    choosePaper(RehearsalExam::Examid, true);
    EXPECT_EQ(agree(true).step, Consent::AwaitStart);
    EXPECT_TRUE(entryKeys(RehearsalExam::Examid).isEmpty());

    // Role 2 agrees to an exam six hours ahead, far outside the window that holds for students.
    signIn(QStringLiteral("6001"), 2);
    const int later = addExam(at(15, 0));
    choosePaper(later);
    EXPECT_EQ(agree().step, Consent::AwaitStart);
    EXPECT_TRUE(entryKeys(later).isEmpty());
}

TEST_P(ConsentTest, ThePapersPicturesAreSavedAndCopiedIntoTheCandidatesFolder)
{
    const int examid = addExam(at(9, 5));
    const int other = addExam(at(9, 5));
    const int choicePicture = addPicture(examid, 2, bitmap(Qt::red));
    const int fillPicture = addPicture(examid, 0, bitmap(Qt::green));
    // An item may show a picture stored for another exam.
    const int borrowed = addPicture(other, 1, bitmap(Qt::blue));
    const int broken = addPicture(examid, 2, QByteArray("no picture"));
    // The sixth value of the first item is the id of the borrowed picture, which is how a picture
    // stored under the other exam comes into this paper.
    addItems(examid, {{"甲", 1, 1, 1, 1, 1.5, borrowed}, {"乙", 2, 2, 2, 2, 2.5}});
    choosePaper(examid);

    Consent consent(context());
    ASSERT_EQ(consent.checkWindow(false).step, Consent::Allowed);
    QVector<QPair<int, int>> progress;
    EXPECT_EQ(consent.downloadPaper([&](int done, int total) {
                         progress.append({done, total});
                     })
                  .step,
              Consent::Downloaded);
    // The callback is told how many are done and the total, ending at 3 of 3. The unreadable
    // picture doesn't stop the download, which still ends as Downloaded.
    EXPECT_EQ(progress, (QVector<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    // The points of the two items are added up: 1.5 and 2.5 make 4.0.
    EXPECT_DOUBLE_EQ(CM1->ChoiceScore, 4.0);
    // QImage gives an empty size for a file that is missing or can't be decoded, so a size of 6 by
    // 4 proves that the picture is there and readable, both in the working folder and in the
    // candidate's.
    for (int id : {choicePicture, borrowed}) {
        EXPECT_EQ(QImage(environment->folder() + QStringLiteral("/%1.bmp").arg(id)).size(), QSize(6, 4))
            << id;
        EXPECT_EQ(QImage(candidateFile(examid, id)).size(), QSize(6, 4)) << id;
    }
    for (int id : {fillPicture, broken})
        EXPECT_FALSE(QFile::exists(candidateFile(examid, id))) << id;
}

TEST_P(ConsentTest, FailuresLeaveTheCandidateToAgreeAgain)
{
    const int examid = addExam(at(9, 5));
    choosePaper(examid);
    // Something else took the name of the candidates' folders.
    QFile blocker(QDir(environment->folder()).filePath(QStringLiteral("xumexamfile")));
    // Opening for writing creates a plain file, and no folder can then be made under the same
    // name.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Consent::Result download = agree();
    EXPECT_EQ(download.step, Consent::DownloadFailed);
    EXPECT_EQ(download.message, QStringLiteral("請重新下載試卷!"));
    // The download fails before the entry is recorded. A row left behind here would make the next
    // attempt end as EntryExists.
    EXPECT_TRUE(entryKeys(examid).isEmpty());

    // Without the server there is no time to measure the window by, so the consent stops at its
    // first step and doesn't fall back on the workstation's clock.
    server->stop();
    const Consent::Result noTime = agree();
    EXPECT_EQ(noTime.step, Consent::Refused);
    EXPECT_EQ(noTime.message, QStringLiteral("取得伺服器時間發生錯誤!請重新點選下載試題!"));
}

TEST_P(ConsentTest, TheSessionOpensFromTheStartUntilHalfAnHourAfterIt)
{
    const struct
    {
        const char *what;
        int role;
        int examid; // 0: a new exam starting minutesFromNow
        int minutesFromNow;
        ExamStart::Step step;
        const char *message;
    } cases[] = {
        {"started 29 minutes ago", 1, 0, -29, ExamStart::OpenSession, ""},
        {"started 31 minutes ago", 1, 0, -31, ExamStart::Expired,
         "時間已超過考試規定 30 分，目前已不能進行該科考試!"},
        {"still ahead", 1, 0, 5, ExamStart::NotYet, ""},
        {"a teacher, late", 2, 0, -31, ExamStart::OpenSession, ""},
        {"the rehearsal, from yesterday", 1, RehearsalExam::Examid, -24 * 60, ExamStart::OpenSession, ""},
    };
    // The rehearsal has to stay the last case, because the check after the loop reads the Examdate
    // that it left in the module.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QDateTime start = at(9, 0).addSecs(c.minutesFromNow * 60);
        const int examid = c.examid ? addExam(start, {{"examid", c.examid}}) : addExam(start);
        // Role, exam and start time are put into the module directly, so each case tests the start
        // alone, without listing or consent.
        signIn(CM1->UserID, c.role);
        CM1->Examid = examid;
        CM1->Examdate = start;
        ExamStart examStart(context());
        const ExamStart::Result result = examStart.start(false);
        EXPECT_EQ(result.step, c.step);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
    }
    // The rehearsal is timed from the server's now.
    EXPECT_LT(qAbs(CM1->Examdate.secsTo(at(9, 0))), 60);
}

XUMEXAM_ON_BOTH_BACKENDS(ConsentTest);

} // namespace
