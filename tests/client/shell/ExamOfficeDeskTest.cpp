/*
 * Drives the exam office's functions that are reached from the login form: unlocking with the
 * proctor password, granting a student extra time, and deleting a student's entry records. Each
 * call takes the texts as typed and returns a step with a message, and the tests compare both with
 * what the server's tables then hold. Refusals by the server are staged through data set hooks
 * that remove a row behind the client's back. The desk must be unlocked before it is asked to
 * change anything, which unlockedDesk takes care of.
 */
#include "ExamOfficeDesk.h"
#include "SessionFixture.h"
#include "TServerMethods1Client.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The login form's desk, used before anyone logs in.
class ExamOfficeDeskTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Ends the session on the server so that the desk is used as it is before a login. The
        // return above keeps a skipped or failed setup from getting this far.
        TServerMethods1Client(module->SQLConnection1).EndSession();
    }

    // The desk once the proctor password has unlocked it on the server.
    ExamOfficeDesk unlockedDesk()
    {
        ExamOfficeDesk desk(context());
        // A non-fatal check, because the fatal ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(desk.isProctorPassword(QStringLiteral("proctor-77")));
        return desk;
    }
};

TEST_P(ExamOfficeDeskTest, OnlyTheProctorPasswordOpensTheDesk)
{
    ExamOfficeDesk desk(context());
    EXPECT_TRUE(desk.isProctorPassword(QStringLiteral("proctor-77")));
    // The comparison is exact: a missing last character, other letter case and a leading blank are
    // each wrong. An earlier right answer on the same desk does not make a wrong one pass.
    for (const char *answer : {"", "****", "proctor-7", "PROCTOR-77", " proctor-77"})
        EXPECT_FALSE(desk.isProctorPassword(QString::fromLatin1(answer))) << answer;
}

TEST_P(ExamOfficeDeskTest, ExtraTimeEnteredTwiceLeavesOneDelayRow)
{
    const int examid = addExam(424242);
    const QString exam = QString::number(examid);
    ExamOfficeDesk desk = unlockedDesk();
    // The order matters, since the cases share one desk and one table. The third creates the row,
    // the fourth repeats it with blanks around the values and must succeed as a change to it, and
    // the fifth has a code that is not the exam's.
    const struct
    {
        const char *userid;
        const char *code;
        const char *minutes;
        ExamOfficeDesk::Step step;
        const char *message;
    } cases[] = {
        {"5001", "424242", "", ExamOfficeDesk::Incomplete, "資料填寫不完全!"},
        {"5001", " ", "5", ExamOfficeDesk::Incomplete, "資料填寫不完全!"},
        {"5001", "424242", "5", ExamOfficeDesk::Done, "資料新增/修改成功!"},
        {" 5001 ", "424242", " 5 ", ExamOfficeDesk::Done, "資料新增/修改成功!"},
        {"5001", "111111", "9", ExamOfficeDesk::WrongCode, "資料有誤!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.minutes);
        const ExamOfficeDesk::Result result = desk.grantExtraTime(exam, c.userid, c.code, c.minutes);
        EXPECT_EQ(result.step, c.step);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
    }

    // A row the server refuses gets no success message, and the next try still goes through.
    countRefusedRows();
    // The row already exists from the cases above, so the new grant is an update. Deleting it on
    // the server after the post but before the update arrives leaves nothing to update, and the
    // server refuses the row.
    CM1->CDSExamDelay->afterPost = [&](ClientDataSet &) {
        EXPECT_TRUE(
            client->execute("ExamDelayProvider", "Delete from ExamDelay where Userid = :Q1", {{"Q1", "5001"}})
                .ok());
    };
    const ExamOfficeDesk::Result refused = desk.grantExtraTime(exam, "5001", "424242", "7");
    EXPECT_EQ(refusedRows, 1);
    EXPECT_EQ(refused.step, ExamOfficeDesk::ServerError);
    EXPECT_TRUE(refused.message.isEmpty()) << "the update-error dialog has told the user";
    // With the hook gone the same desk can try again, and must now create the row afresh instead
    // of holding on to the refused change.
    CM1->CDSExamDelay->afterPost = nullptr;
    EXPECT_EQ(desk.grantExtraTime(exam, "5001", "424242", "5").step, ExamOfficeDesk::Done);

    const QVector<Param> key{{"Q1", "5001"}, {"Q2", examid}};
    const char *delays = "Select * from ExamDelay where (Userid = :Q1) and (Examid = :Q2)";
    // A list of one element means a single row. Its value is the 5 of the last try, not the
    // refused 7 or the 9 that came with a wrong code.
    EXPECT_EQ(serverColumn("ExamDelayProvider", delays, "ExamDelayTime", key), QVariantList{5});
    EXPECT_EQ(serverColumn("ExamDelayProvider", delays, "ExamCode", key), QVariantList{424242});
}

TEST_P(ExamOfficeDeskTest, EntryRecordsGoOnlyWithTheExamsCode)
{
    const int examid = addExam(515151);
    const QString exam = QString::number(examid);
    const QDateTime at(QDate(2024, 2, 1), QTime(8, 55));
    // The logkey values tell the rows apart: 1 and 2 belong to user 5001, while 3 belongs to 5002
    // and must outlive every deletion below.
    insertRows("DSPExamLog", {row({{"Examid", examid}, {"Userid", 5001}, {"logdate", at}, {"logkey", 1}}),
                              row({{"Examid", examid}, {"Userid", 5001}, {"logdate", at}, {"logkey", 2}}),
                              row({{"Examid", examid}, {"Userid", 5002}, {"logdate", at}, {"logkey", 3}})});
    const auto entriesOf = [&](int userid) {
        return serverColumn("DSPExamLog", "Select * From ExamLog Where Examid = :Q1 and Userid = :Q2",
                            "logkey", {{"Q1", examid}, {"Q2", userid}})
            .size();
    };
    ExamOfficeDesk desk = unlockedDesk();

    EXPECT_EQ(desk.deleteEntryRecords(exam, "5001", " ").step, ExamOfficeDesk::Incomplete);
    const ExamOfficeDesk::Result wrongCode = desk.deleteEntryRecords(exam, "5001", "111111");
    EXPECT_EQ(wrongCode.step, ExamOfficeDesk::WrongCode);
    // Unlike grantExtraTime, a wrong code gives no text here, so the step alone tells the caller
    // what happened.
    EXPECT_TRUE(wrongCode.message.isEmpty());
    EXPECT_EQ(entriesOf(5001), 2);

    // A row the server refuses: nothing is deleted and no message says otherwise.
    countRefusedRows();
    // Takes row 1 away on the server just before the client deletes it, so that one of the two
    // deletions finds no row. The refusal must undo the other as well: row 2 is still there
    // afterwards, hence the count of 1.
    CM1->CDSExamLog->beforeDelete = [&](ClientDataSet &) {
        EXPECT_TRUE(client->execute("DSPExamLog", "Delete from ExamLog where logkey = 1").ok());
    };
    const ExamOfficeDesk::Result refused = desk.deleteEntryRecords(exam, "5001", "515151");
    EXPECT_EQ(refusedRows, 1);
    EXPECT_EQ(refused.step, ExamOfficeDesk::ServerError);
    EXPECT_TRUE(refused.message.isEmpty());
    EXPECT_EQ(entriesOf(5001), 1); // only what was taken away behind its back
    CM1->CDSExamLog->beforeDelete = nullptr;

    // The exam number is passed with blanks around it, and the message must show it without them.
    const ExamOfficeDesk::Result deleted =
        desk.deleteEntryRecords(QStringLiteral(" %1 ").arg(examid), "5001", "515151");
    EXPECT_EQ(deleted.step, ExamOfficeDesk::Done);
    EXPECT_EQ(deleted.message, QStringLiteral("考生登入試卷編號: %1 紀錄已刪除").arg(examid));
    EXPECT_EQ(entriesOf(5001), 0);
    EXPECT_EQ(entriesOf(5002), 1);
    // A successful deletion leaves the exam's code in examidkey, not the exam's id.
    EXPECT_EQ(CM1->examidkey, 515151);

    // The code is still right but no rows are left, which is reported as NotFound and not as a
    // second success.
    const ExamOfficeDesk::Result gone = desk.deleteEntryRecords(exam, "5001", "515151");
    EXPECT_EQ(gone.step, ExamOfficeDesk::NotFound);
    EXPECT_EQ(gone.message, QStringLiteral("目前找不到資料"));
}

XUMEXAM_ON_BOTH_BACKENDS(ExamOfficeDeskTest);

} // namespace
