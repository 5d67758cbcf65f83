/*
 * Checks that a candidate's answers reach the server's backup tables in time and can be read back
 * from there. The fixture sets the exam number and signs the candidate in before it opens the
 * AnswerBackup; the tests then feed that object answers, move the fake workstation's clock or stop
 * the server, and compare the client's count of waiting choices with the rows a query finds on the
 * server. The last test reads the answers back through AnswerRecovery.
 */
#include "AnswerBackup.h"
#include "AnswerRecovery.h"
#include "ClientModuleUnit1.h"
#include "ModuleFixture.h"
#include "TestRows.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

// A candidate's attempt at exam 7; the backup rows are opened as the session form opens them.
class AnswerBackupTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        startModule({});
        // A skip or fatal failure inside startModule only returns from that function, so without
        // this check the set-up would go on without a working module.
        if (IsSkipped() || HasFatalFailure())
            return;
        insertRows("XumexamidProvider", {row({{"examid", 7}, {"isopen", 1}})});
        CM1->Examid = 7;
        signIn(QStringLiteral("4100001"), 1);
        backupOf = std::make_unique<AnswerBackup>(context());
        QString failure;
        ASSERT_TRUE(backup().open(true, true, true, &failure)) << failure.toStdString();
    }

    // Asks the server instead of the AnswerBackup, so it counts what has really arrived;
    // waitingChoices() gives the other half, what is still held on the client.
    int choiceRowsOnServer()
    {
        return int(serverColumn("DSPExamBackupChoice", "Select * from ExamBackupChoice where Examid = :Q1",
                                "Sequ", {{"Q1", 7}})
                       .size());
    }

    // The same server back on its port and database after a stop.
    void restartServer()
    {
        QString error;
        // ASSERT_TRUE returns only from this helper, so a caller that needs the server wraps the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(server->start({"--port", QString::number(server->port())}, &error))
            << error.toStdString();
    }

    // Items count from 1 here but positions from 0 in choice(): item 10 goes out as position 9
    // with the item id 1010. The recovery test relies on the same 1000 + item rule.
    void answer(int item, int itemCount, const QString &letter)
    {
        backup().choice(item - 1, itemCount, 1000 + item, letter);
    }

    void answerItems(int first, int last, int itemCount)
    {
        for (int item = first; item <= last; ++item)
            answer(item, itemCount, QStringLiteral("B"));
    }

    AnswerBackup &backup() { return *backupOf; }

    std::unique_ptr<AnswerBackup> backupOf;
};

TEST_P(AnswerBackupTest, ChoicesGoInBatchesAtEveryTenthAndTheLastItem)
{
    // Nine of 23 items include neither a tenth nor the last, so all nine stay on the client.
    answerItems(1, 9, 23);
    EXPECT_EQ(choiceRowsOnServer(), 0);
    EXPECT_EQ(backup().waitingChoices(), 9);
    answer(10, 23, "C");
    EXPECT_EQ(choiceRowsOnServer(), 10);
    answerItems(11, 20, 23);
    answerItems(21, 22, 23);
    EXPECT_EQ(choiceRowsOnServer(), 20);
    // Item 23 is no tenth but the last of the paper, so it takes 21 and 22 along.
    answer(23, 23, "D");
    EXPECT_EQ(choiceRowsOnServer(), 23);
    EXPECT_EQ(backup().waitingChoices(), 0);
    const QVariantList sequ = serverColumn(
        "DSPExamBackupChoice", "Select * from ExamBackupChoice where Examid = :Q1", "Sequ", {{"Q1", 7}});
    EXPECT_TRUE(sequ.contains(23));
}

TEST_P(AnswerBackupTest, AChoiceWaitsNoLongerThanTheSettingAllows)
{
    FakeWorkstation &workstation = environment->workstation();
    answerItems(1, 3, 40);
    // After 59 seconds a tick sends nothing; one second more makes the full minute and the three
    // choices go, though item 3 is neither a tenth nor the last.
    workstation.setCurrentDateTime(workstation.currentDateTime().addSecs(59));
    backup().tick();
    EXPECT_EQ(choiceRowsOnServer(), 0);
    workstation.setCurrentDateTime(workstation.currentDateTime().addSecs(1));
    backup().tick();
    EXPECT_EQ(choiceRowsOnServer(), 3);
    // The wait starts again with the next choice.
    answer(4, 40, "A");
    // Item 4 was chosen at the very time of the last send. Were the wait still counted from item
    // 1, this tick would send it.
    backup().tick();
    EXPECT_EQ(choiceRowsOnServer(), 3);
}

TEST_P(AnswerBackupTest, BlanksAndEssaysGoAtOnceAndOnlyCandidatesAreBackedUp)
{
    // The blank at the end belongs to the answer and has to come back unchanged.
    backup().fill(12, QStringLiteral("肝臟 "));
    backup().essay(2, QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(serverColumn("DSPExamBackupFill", "Select * from ExamBackupFill where Examid = :Q1", "Ans",
                           {{"Q1", 7}}),
              QVariantList{QStringLiteral("肝臟 ")});
    EXPECT_EQ(
        serverColumn("DSPExambackupAns", "Select * from ExamBackupAns where Examid = :Q1", "Id", {{"Q1", 7}}),
        QVariantList{2});

    CM1->UserRole = 2;
    backup().fill(1, QStringLiteral("x"));
    // Item 10 of 10 is both a tenth and the last, so a candidate's choice would go at once; no row
    // on the server therefore shows that the role held it back.
    answer(10, 10, "A");
    EXPECT_EQ(serverColumn("DSPExamBackupFill", "Select * from ExamBackupFill where Examid = :Q1", "Ans",
                           {{"Q1", 7}})
                  .size(),
              1);
    EXPECT_EQ(choiceRowsOnServer(), 0);
}

TEST_P(AnswerBackupTest, AServerThatIsDownPausesTheSendsAndTheNextSendCarriesEverything)
{
    answerItems(1, 5, 30);
    server->stop();
    answerItems(6, 10, 30); // the tenth tries and fails
    EXPECT_EQ(backup().waitingChoices(), 10);
    ASSERT_NO_FATAL_FAILURE(restartServer());
    // Within the pause nothing is tried, also not at the next tenth.
    answerItems(11, 20, 30);
    // The server is up again, yet item 20 sent nothing: the pause follows the failed send, not the
    // state of the server.
    EXPECT_EQ(backup().waitingChoices(), 20);
    FakeWorkstation &workstation = environment->workstation();
    workstation.setCurrentDateTime(workstation.currentDateTime().addSecs(30));
    EXPECT_TRUE(backup().sendPending());
    EXPECT_EQ(choiceRowsOnServer(), 20);
}

TEST_P(AnswerBackupTest, TheLastBackupOfEachItemBlankAndQuestionComesBack)
{
    answer(5, 9, "A");
    answer(5, 9, "C");
    // Item 9 is the last of nine, so its answer below also sends the choices for 5 and 7. Item 5
    // was answered twice and the later C must win.
    answer(7, 9, "B");
    answer(9, 9, "D");
    backup().fill(12, QStringLiteral("舊"));
    backup().fill(12, QStringLiteral("新"));
    backup().fill(30, QStringLiteral("a blank the paper no longer has"));
    backup().essay(1, QStringLiteral("答案"));

    AnswerRecovery recovery(context());
    QStringList answers;
    QString failure;
    QList<int> written;
    // The ids 1001 to 1009 in paper order; recovery matches answers by item id and returns one
    // entry for each id asked for, empty where nothing was backed up.
    for (int item = 1; item <= 9; ++item)
        written << 1000 + item;
    ASSERT_TRUE(recovery.choices(written, &answers, &failure)) << failure.toStdString();
    EXPECT_EQ(answers, QStringList({"", "", "", "", "C", "", "B", "", "D"}));
    // Shown in another order, each answer follows its item; an item gone from the paper is passed over.
    ASSERT_TRUE(recovery.choices({1009, 1008, 1007, 1006, 1005, 2000}, &answers, &failure));
    EXPECT_EQ(answers, QStringList({"D", "", "B", "", "C", ""}));
    ASSERT_TRUE(recovery.fills(12, &answers, &failure));
    // Blank 12 stands at index 11. The backup of blank 30 lies beyond the twelve asked for and
    // must not lengthen the list.
    EXPECT_EQ(answers.value(11), QStringLiteral("新"));
    EXPECT_EQ(answers.size(), 12);
    // A paper flagged with essays that has none restores what exists: nothing.
    ASSERT_TRUE(recovery.essays(0, &answers, &failure));
    EXPECT_TRUE(answers.isEmpty());
    ASSERT_TRUE(recovery.essays(3, &answers, &failure));
    EXPECT_EQ(answers, QStringList({"答案", "", ""}));
}

XUMEXAM_ON_BOTH_BACKENDS(AnswerBackupTest);

} // namespace
