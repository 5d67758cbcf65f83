/*
 * Checks the work on an exam's choice items, from opening the exam through editing the staged rows
 * to the transfer that makes them stored items. open() decides between staging mode, where rows
 * can be saved, scored, sorted and deleted, and stored mode, where listing and staging are
 * refused. The tests share the data sets and the exam number and scores in CM1 with the code under
 * test, and compare them with what the server holds. transfer() ends the staging whether it
 * succeeds or is declined; after a refusal by the server both sets of rows are as before.
 */
#include "ChoiceItems.h"
#include "AuthoringFixture.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

// Keeps the ChoiceItems object in the test, since its mode and current row are examined after
// opening.
class ChoiceItemsTest : public AuthoringFixture
{
protected:
    // The exam opened for choice-item work in staging mode.
    void openStaging(ChoiceItems &items, int examid)
    {
        // The answer is no, yet the exam opens: going into staging needs no consent, unlike
        // opening an exam that already has stored items.
        const ChoiceItems::Result opened = items.open(QString::number(examid), no);
        ASSERT_EQ(opened.step, ChoiceItems::Staging) << opened.message.toStdString();
    }
    // Asks the server for one field of the exam's stored items in id order, so the result shows
    // what was really written and not what the client data set holds.
    QVariantList storedColumn(int examid, const char *field)
    {
        return serverColumn("ExamitemProvider", "Select * from Examitem where examid = :Q1 order by id",
                            field, {{"Q1", examid}});
    }
};

TEST_P(ChoiceItemsTest, OpeningTellsStagingFromStoredAndRefusesOthersExams)
{
    const int others = addExam(2100002);
    const int staged = addExam();
    const int stored = addExam();
    addStaged(staged, 3);
    addStoredItems(stored, 2);
    ChoiceItems items(context());
    EXPECT_EQ(items.open(QString(), no).message, QStringLiteral("請填入試卷編號!"));
    // A marker value: input that isn't a number must leave the current exam as it was.
    CM1->Examid = 99;
    EXPECT_EQ(items.open(QStringLiteral("12a"), no).step, ChoiceItems::Nothing);
    EXPECT_EQ(CM1->Examid, 99);
    EXPECT_EQ(items.open(QString::number(others), no).message, QStringLiteral("目前無該試卷可編輯"));

    // Blanks around the number are ignored.
    const ChoiceItems::Result staging = items.open(QStringLiteral(" %1 ").arg(staged), no);
    EXPECT_EQ(staging.step, ChoiceItems::Staging);
    EXPECT_EQ(staging.message, QStringLiteral("試卷編號[ %1 ]尚未轉成正式試卷，有暫存試題 3 題").arg(staged));
    EXPECT_EQ(CM1->Examid, staged);
    // The staged points are summed on opening: three rows give 12, so a row made by addStaged()
    // carries 4 points. The two stored rows further down give 10.
    EXPECT_EQ(CM1->ScoreC, 12);
    EXPECT_TRUE(items.staging());

    // Opening an exam with stored items asks first, and no leaves it unopened.
    EXPECT_EQ(items.open(QString::number(stored), no).step, ChoiceItems::Declined);
    const ChoiceItems::Result formal = items.open(QString::number(stored), yes);
    EXPECT_EQ(formal.step, ChoiceItems::Stored);
    EXPECT_TRUE(formal.message.startsWith(
        QStringLiteral("建議從主選單 \"試卷設定\" 頁面進行已轉成正式試卷之修正!\r\n")));
    EXPECT_FALSE(items.staging());
    EXPECT_EQ(items.editedItems().recordCount(), 2);
    EXPECT_EQ(CM1->ScoreC, 10);
    // In stored mode the staging operations answer with a message instead of touching the items.
    EXPECT_EQ(items.listItems().message, QStringLiteral("試題已轉為正式試題，不能再列表試題!"));
    EXPECT_EQ(items.stage({}).message, QStringLiteral("目前資料不需暫存!"));
}

TEST_P(ChoiceItemsTest, StagingSavesTheTypedRowAndRefusesTooLongTextsAndBadScores)
{
    const int examid = addExam();
    addStaged(examid, 2);
    ChoiceItems items(context());
    openStaging(items, examid);
    ClientDataSet &staged = items.editedItems();
    staged.last();
    // Starts from the values of the last row, so the fields not typed over keep what they had.
    ItemFields typed = ChoiceItems::fieldsOfCurrent(staged);
    typed.question = QStringLiteral("新題目");
    typed.answer = QStringLiteral("C");
    typed.score = QStringLiteral("2.5");
    const ChoiceItems::Result saved = items.stage(typed);
    EXPECT_EQ(saved.message, QStringLiteral("暫存成功!"));
    EXPECT_EQ(stagedQuestions(examid), QStringList({"題目1", "新題目"}));
    EXPECT_EQ(staged.text(QStringLiteral("question")), QStringLiteral("新題目"))
        << "the saved row stays current";

    // The limit for a choice is 200 characters, so 201 is the shortest text refused. The message
    // names the field and both lengths.
    ItemFields tooLong = typed;
    tooLong.choicec = QString(201, QLatin1Char('x'));
    EXPECT_EQ(items.stage(tooLong).message, QStringLiteral("「C」最多 200 字，目前 201 字!"));
    ItemFields badScore = typed;
    badScore.score = QStringLiteral("三分");
    EXPECT_EQ(items.stage(badScore).message, QStringLiteral("配分須為數字!"));
    // Neither refused save reached the server.
    EXPECT_EQ(stagedQuestions(examid), QStringList({"題目1", "新題目"}));

    // The picture selector marks the current row at once.
    QString failure;
    ASSERT_TRUE(items.markPictureNeeded(true, &failure)) << failure.toStdString();
    EXPECT_TRUE(items.pictureShown(false));
    // The mark is stored as -20 in isimage, the same value the transfer test sets for rows that
    // need a picture.
    EXPECT_EQ(serverColumn("TempExamProvider", "Select * from TempExam where question = :Q1", "isimage",
                           {{"Q1", "新題目"}}),
              QVariantList({-20}));
}

TEST_P(ChoiceItemsTest, OneScoreForEveryStagedItemAndItsTotal)
{
    const int examid = addExam();
    addStaged(examid, 4);
    ChoiceItems items(context());
    openStaging(items, examid);
    // Moves off the first row, so that the check after the change can tell whether the position
    // was kept.
    items.editedItems().setRecordNo(3);
    // A score that isn't a number fails even though the answer is yes.
    EXPECT_EQ(items.sameScore(QStringLiteral("abc"), yes).message, QStringLiteral("試題配分失敗!"));
    QString asked;
    const ChoiceItems::Result same = items.sameScore(QStringLiteral("2.5"), [&](const QString &q) {
        asked = q;
        return true;
    });
    EXPECT_EQ(asked, QStringLiteral("要將所有暫存試題配發同樣分數 2.5 分嗎?"));
    EXPECT_EQ(same.message, QStringLiteral("試題配分已修改完成!"));
    EXPECT_EQ(same.count, 4);
    EXPECT_EQ(items.editedItems().recordNo(), 3);
    // Four items of 2.5 points make 10.00, shown with two decimals.
    EXPECT_EQ(items.stagedTotal(QString::number(examid)).message,
              QStringLiteral("目前暫存試卷總分為: 10.00"));
    EXPECT_EQ(items.stagedTotal(QString()).step, ChoiceItems::Nothing);
}

TEST_P(ChoiceItemsTest, TheItemListSortsDeletesAndFindsItemsNeedingPictures)
{
    const int examid = addExam();
    // Item 2 repeats the question of item 1, which gives the sort a duplicate. Items 3 and 4 speak
    // of a picture in choice C, and that text is what the picture query finds; isimage isn't set
    // here.
    addStaged(examid, 4, [](int i, QVariantMap &r) {
        r.insert("question", i == 2 ? QStringLiteral("題目1") : QStringLiteral("題目%1").arg(i));
        if (i == 3 || i == 4)
            r.insert("ChoiceC", QStringLiteral("見圖二"));
    });
    ChoiceItems items(context());
    openStaging(items, examid);
    const ChoiceItems::Result query = items.pictureQuery();
    EXPECT_EQ(query.count, 2);
    EXPECT_EQ(query.message, QStringLiteral("共有: 2 試題可能需要先進行加圖片編輯"));
    // The query leaves a filter on the staged rows, and listing takes it off again: 2 rows become
    // 4.
    EXPECT_EQ(items.listItems().count, 4) << "the list shows every staged item again";

    QString failure;
    ASSERT_TRUE(items.sortStagedByQuestion(&failure));
    ClientDataSet &staged = items.editedItems();
    staged.first();
    // The id is read after sorting, so it belongs to the row that now comes first, whichever was
    // added first.
    const int firstId = staged.integer(QStringLiteral("id"));
    // Text that isn't a number deletes nothing. For a deletion, count is the number of rows left,
    // here 4 - 1 = 3.
    EXPECT_EQ(items.deleteStaged(QStringLiteral("刪題題號")).step, ChoiceItems::Nothing);
    EXPECT_EQ(items.deleteStaged(QString::number(firstId)).count, 3);
    EXPECT_EQ(stagedQuestions(examid).size(), 3);
}

TEST_P(ChoiceItemsTest, AnIncompleteTransferSaysWhatIsMissingAndChangesNothing)
{
    const int examid = addExam();
    // Item 4 has a blank as its answer, which counts as no answer. Items 6 and 9 have a null
    // score. The message therefore speaks of 1 and 2 items.
    addStaged(examid, 10, [](int i, QVariantMap &r) {
        if (i == 4)
            r.insert("Answer", " ");
        if (i == 6 || i == 9)
            r.insert("score", QVariant());
    });
    ChoiceItems items(context());
    openStaging(items, examid);
    // Completeness is checked before the question, so this callback must not be reached.
    const ChoiceItems::Transfer transfer = items.transfer([](const QString &) {
        ADD_FAILURE() << "asked although items are incomplete";
        return false;
    });
    EXPECT_EQ(transfer.message, QStringLiteral("尚有 1 筆試題未具答案， 2 筆試題未具配分，請補足!"));
    EXPECT_EQ(stagedQuestions(examid).size(), 10);
    EXPECT_TRUE(storedQuestions(examid).isEmpty());
}

TEST_P(ChoiceItemsTest, TheTransferStoresEveryItemWithKeysAndListsThoseNeedingPictures)
{
    // FillQuiz is set, so a successful transfer adds a reminder that the fill-in questions are
    // still to be written.
    const int examid = addExam(2100001, {{"FillQuiz", 1}});
    // Three of the 25 rows are marked as needing a picture; these become the pendingPictures of
    // the result.
    addStaged(examid, 25, [](int i, QVariantMap &r) {
        if (i == 3 || i == 10 || i == 17)
            r.insert("isimage", -20);
    });
    // Rows of another author in the same exam are neither moved nor deleted, so 25 rows are
    // transferred and these 2 remain.
    addStaged(examid, 2, {}, 2100002);
    ChoiceItems items(context());
    openStaging(items, examid);
    // "加圖題查詢" left a filter: every staged row is still moved.
    items.pictureQuery();
    QString asked;
    const ChoiceItems::Transfer transfer = items.transfer([&](const QString &q) {
        asked = q;
        return true;
    });
    EXPECT_EQ(asked,
              QStringLiteral("轉成正式試卷後，若有試題有圖片務必將圖片逐題載入!\r\n你確定要轉成正式試卷嗎?"));
    ASSERT_EQ(transfer.step, ChoiceItems::Done) << transfer.message.toStdString();
    EXPECT_EQ(transfer.message, QStringLiteral("選擇試題轉檔成功!"));
    EXPECT_EQ(transfer.messages, QStringList({"提醒本試卷尚有填充題命題!", "共計有 3 筆試題需逐題加入圖片"}));
    EXPECT_EQ(transfer.count, 25);
    ASSERT_EQ(transfer.pendingPictures.size(), 3);
    // The stored items are left standing on the first item that waits for a picture, so the list
    // and the current row agree.
    EXPECT_EQ(CM1->CDSExamitem->integer(QStringLiteral("id")), transfer.pendingPictures.first());

    EXPECT_EQ(storedQuestions(examid).size(), 25);
    // Each of these four keys must lie between 1 and 9 in every stored row.
    for (const char *field : {"orderbyA", "orderbyB", "orderbyC", "orderbyD"}) {
        for (const QVariant &key : storedColumn(examid, field)) {
            EXPECT_GE(key.toInt(), 1) << field;
            EXPECT_LE(key.toInt(), 9) << field;
        }
    }
    // Read as unsigned, because a tick count may exceed the range of a signed int. The key may not
    // be greater than the workstation's present count.
    for (const QVariant &key : storedColumn(examid, "OrderbyE"))
        EXPECT_LE(key.toUInt(), environment->workstation().tickCount());
    EXPECT_EQ(storedColumn(examid, "Teacherid").value(0).toInt(), 2100001);
    EXPECT_EQ(stagedQuestions(examid).size(), 2) << "only the other author's staged rows are left";
    EXPECT_FALSE(items.staging());
}

TEST_P(ChoiceItemsTest, DecliningTheTransferClosesTheStagingAndKeepsEverything)
{
    const int examid = addExam();
    addStaged(examid, 2);
    ChoiceItems items(context());
    openStaging(items, examid);
    // A no also ends the staging mode, so the exam has to be opened again before more staging
    // work. The rows on the server stay.
    EXPECT_EQ(items.transfer(no).step, ChoiceItems::Declined);
    EXPECT_FALSE(items.staging());
    EXPECT_EQ(stagedQuestions(examid).size(), 2);
    EXPECT_TRUE(storedQuestions(examid).isEmpty());
}

// A server refusing the packet (here: too large for it) leaves the author's stored items and the
// staged ones as they were.
class RefusingServerTest : public ChoiceItemsTest
{
protected:
    // The limit lets small requests through and stops the one large transfer packet.
    void SetUp() override { startAuthoring({"--max-request-bytes", "16384"}); }
};

TEST_P(RefusingServerTest, AFailedTransferLeavesStoredAndStagedItemsAsTheyWere)
{
    const int examid = addExam();
    // Five calls add five rows each, about 4500 bytes of question text in UTF-8 per call, which
    // fits the limit of 16384. The 25 rows together hold about 22500 bytes, which does not. The
    // part number keeps the questions distinct.
    for (int part = 0; part < 5; ++part)
        addStaged(examid, 5, [part](int i, QVariantMap &r) {
            r.insert("question", QStringLiteral("%1-%2 ").arg(part).arg(i) + QString(300, QChar(0x984C)));
        });
    addStoredItems(examid, 3);
    ChoiceItems items(context());
    // The exam has stored and staged rows at once. The test sets the exam number and opens both
    // data sets itself, without open() choosing a mode.
    CM1->Examid = examid;
    CM1->CDSXumexamid->setCommandText(QStringLiteral("Select * from xumexamid where examid = :Q1"));
    CM1->CDSXumexamid->setParam(QStringLiteral("Q1"), examid);
    ASSERT_TRUE(CM1->CDSXumexamid->open());
    CM1->CDSTempExam->setCommandText(QStringLiteral("Select * from TempExam where examid = :Q1"));
    CM1->CDSTempExam->setParam(QStringLiteral("Q1"), examid);
    ASSERT_TRUE(CM1->CDSTempExam->open());
    const ChoiceItems::Transfer transfer = items.transfer(yes);
    EXPECT_EQ(transfer.step, ChoiceItems::Refused);
    EXPECT_TRUE(transfer.message.startsWith(QStringLiteral("轉入失敗，暫存試題及原有試卷試題皆未變更!")))
        << transfer.message.toStdString();
    // The old items must be there unchanged, with none of the new ones among them.
    EXPECT_EQ(storedQuestions(examid), QStringList({"舊題1", "舊題2", "舊題3"}));
    EXPECT_EQ(stagedQuestions(examid).size(), 25);
}

XUMEXAM_ON_BOTH_BACKENDS(ChoiceItemsTest);
XUMEXAM_ON_BOTH_BACKENDS(RefusingServerTest);

} // namespace
