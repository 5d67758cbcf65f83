/*
 * Checks the files that a hand-in and the saving of answers leave on the workstation: one in the
 * working folder and, where it applies, a copy on a second drive. The drive is a temporary folder
 * that the fixture gives to the workstation, so copies can be looked up like ordinary files. Each
 * test first chooses an exam, which sets the candidate and the copy drive in CM1, and then runs
 * PaperHandIn or AnswerSaving on the shared context.
 */
#include "PaperHandIn.h"
#include "AnswerFiles.h"
#include "AnswerSaving.h"
#include "PaperFixture.h"
#include "ScoreLists.h"
#include "text/CodePage.h"

#include <QDir>
#include <QTemporaryDir>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The hand-in's and the answers' files of a candidate with one copy drive, E:\.
class PaperHandInTest : public PaperFixture
{
protected:
    void SetUp() override
    {
        PaperFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Index 2 has to be the same one that chooseCandidateExam switches on in SaveArray;
        // otherwise the copies would not land in this folder.
        environment->workstation().setDriveFolder(CM1->HardDiskArray[2], drive.path());
    }

    int chooseCandidateExam(bool fill)
    {
        Exam exam;
        exam.fill = fill;
        const int examid = chooseExam(exam, {{"一", "A", 2.5, 0, 1}}, fill ? "填(1)" : "", {{1, "肝", 5}});
        // Has to follow chooseExam, which signs in another candidate. The file names and the copy
        // folder are built from this id.
        CM1->UserID = QStringLiteral("4100001");
        CM1->SaveArray = {};
        CM1->SaveArray[2] = 1;
        return examid;
    }

    // The folder contains the exam number held in CM1 at the time of the call, so ask for a path
    // before the next exam is chosen.
    QString copyOn(const QString &name) const
    {
        return QDir(drive.path()).filePath(QStringLiteral("xumexamfile/%1/4100001/").arg(CM1->Examid) + name);
    }

    QTemporaryDir drive;
};

TEST_P(PaperHandInTest, TheScoreListsAreInTheCodePageAndCopiedOnlyWithAFillInPart)
{
    for (bool fill : {false, true}) {
        SCOPED_TRACE(fill);
        // Each round gets an exam of its own and with it a new copy folder, so a copy found in the
        // second round cannot come from the first.
        chooseCandidateExam(fill);
        ExamPaper paper;
        paper.Items = {{1, "A", 2, 0, "一", {"甲", "乙", "丙", "丁"}}};
        paper.setAnswerAt(0, "A");
        paper.FillCheck = fill;
        paper.AnsList = QStringList{"肝"};
        paper.SFillAns = QStringList{"肝"};
        paper.ScoreList = QStringList{"5"};
        PaperHandIn handIn(context());
        paper.FillLines = QStringList{"( 1)肝"};
        paper.FillPassage = QStringLiteral("填(1)");
        const HandInPaper collected = handIn.collect(paper, {});
        ASSERT_EQ(collected.items.size(), 1);
        EXPECT_EQ(collected.items.at(0).key, "A");
        EXPECT_EQ(handIn.saveScoreLists(collected), QString());

        QFile list(workingFile(ScoreLists::choiceName(CM1->UserID)));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        EXPECT_TRUE(CodePage("CP950")
                        .toUnicode(list.readAll())
                        .startsWith(QStringLiteral("學號: 4100001\t姓名: 王小明")));
        // The choice list too is copied only when there is a fill-in part; without one it stays in
        // the working folder alone.
        EXPECT_EQ(QFile::exists(copyOn(ScoreLists::choiceName(CM1->UserID))), fill);
        EXPECT_EQ(QFile::exists(copyOn(ScoreLists::fillName(CM1->UserID))), fill);
        // The name depends on the candidate and not on the exam, so both rounds use the same path.
        // A file left behind could make the next round pass without writing anything.
        QFile::remove(workingFile(ScoreLists::choiceName(CM1->UserID)));
    }
}

TEST_P(PaperHandInTest, TimedFilesAreWrittenAndCopiedEvenWithTheServerDown)
{
    chooseCandidateExam(true);
    // The time is far from the server's 09:00, so the file name shows which of the two clocks was
    // used.
    environment->workstation().setCurrentDateTime(QDateTime(QDate(2024, 2, 1), QTime(14, 5, 9)));
    // Stopped only now, because choosing the exam above needs the server.
    server->stop();
    AnswerSaving saving(context());
    saving.writeTimedFillFile({QStringLiteral("( 1)肝")});
    // Named by the workstation's clock when the server's cannot be read.
    const QString name = AnswerFiles::timedFillName(CM1->UserID, QTime(14, 5, 9));
    EXPECT_TRUE(QFile::exists(workingFile(name)));
    EXPECT_TRUE(QFile::exists(copyOn(name)));
}

XUMEXAM_ON_BOTH_BACKENDS(PaperHandInTest);

} // namespace
