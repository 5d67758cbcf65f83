/*
 * Checks the question bank's input logic against a running server: listing, editing, deleting,
 * collecting and uploading items, and storing an item's picture. A typical test seeds rows through
 * the fixture, lists a paper so that CM1->CDSNaExam is open, acts through BankInput and then
 * compares both the returned step and message and the rows read back from the server. Listing
 * comes first because saving, collecting and uploading work on that shared dataset and its current
 * record. The confirm callbacks stand in for the user's answer.
 */
#include "BankInput.h"
#include "BankFixture.h"
#include "PictureUpload.h"
#include "text/CodePage.h"
#include "text/TextFile.h"

#include <QDir>
#include <QTemporaryDir>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// count items as a bank user prepares them, in the two-character form.
QStringList preparedItems(int count, int questionLength = 0)
{
    // Builds seven lines for each item: question, four choices, answer and score. Item 1 begins
    // "01 匯入題1", with questionLength more characters to make a packet as large as wanted. The
    // first answer is a capital and the others are small letters, so a change of case would show.
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("%1 匯入題%2").arg(i, 2, 10, QLatin1Char('0')).arg(i) +
                     QString(questionLength, QChar(0x984C))
              << "A. 甲"
              << "B. 乙"
              << "C. 丙"
              << "D. 丁" << (i == 1 ? "An A" : "An c") << "Sc 1.25";
    return lines;
}

QStringList stripped(const QStringList &prepared)
{
    // The expectation is not fatal, so after a failure the lines are still returned and the
    // calling test goes on with them.
    const ChoiceText::Stripped result = BankInput::strip(prepared);
    EXPECT_TRUE(result.ok) << result.message.toStdString();
    return result.lines;
}

class BankInputTest : public BankFixture
{
protected:
    // Lists a paper that is expected to succeed and leaves its items in the shared dataset. Tests
    // of a refused listing call input.list directly.
    BankInput::Result listPaper(BankInput &input, const BankSelection &s = paper())
    {
        const BankInput::Result listed = input.list(s);
        EXPECT_EQ(listed.step, BankInput::Done) << listed.message.toStdString();
        return listed;
    }
    // Notes each question in the caller's list before giving the fixed reply, so the list must
    // outlive the callback. The list's length then tells how often the user was asked.
    static BankInput::Confirm answering(QStringList *asked, bool reply)
    {
        return [asked, reply](const QString &question) {
            *asked << question;
            return reply;
        };
    }
};

// Needs neither server nor module, so it is a plain test outside the fixture.
TEST(BankSelectionTest, YearsAndPaperTypesFollowTheYearAndTheDepartment)
{
    // For the year 113 the choice reaches from 103 to 114, one year past the current one.
    EXPECT_EQ(BankSelection::years(113), QStringList({"103", "104", "105", "106", "107", "108", "109", "110",
                                                      "111", "112", "113", "114"}));
    const struct
    {
        const char *dept;
        QStringList types;
    } cases[] = {
        {"藥學系", {"第1試", "第2試"}},       {"醫學系", {"第1試", "第2試"}},
        {"學士後醫學系", {"第1試", "第2試"}}, {"牙醫學系", {"第1試", "第2試"}},
        {"職能治療學系", {"高等1", "高等2"}}, {"護理學系", {"高等1", "高等2"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BankSelection::types(QString::fromUtf8(c.dept)), c.types) << c.dept;
    EXPECT_EQ(BankSelection::chapters().size(), 25);
    EXPECT_EQ(BankSelection::chapters().last(), QStringLiteral("Block25"));
}

TEST_P(BankInputTest, APaperOrOneChapterOfItIsListedWithItsCountRateAndCaptions)
{
    // Only 題2 lies in Block2, and only 題1 has been used: four times, once wrongly.
    addItems(paper(), 3, [](int i, QVariantMap &item) {
        item["Chapter"] = i == 2 ? "Block2" : "Block1";
        item["usedN"] = i == 1 ? 4 : 0;
        item["Wrongn"] = i == 1 ? 1 : 0;
    });
    // Two neighbouring papers, one differing in the year and one in the type, would raise the
    // count of 3 if the listing ignored either.
    addItems(paper(112), 2);
    addItems({"藥學系", 113, "藥理學", "第2試"}, 1);
    BankInput input(context());
    QString failure;
    EXPECT_EQ(input.subjects(QStringLiteral("藥學系 "), &failure), QStringList({"藥理學", "藥劑學"}));
    // A department without subjects is an empty list, not a failure, so the failure text stays
    // empty.
    EXPECT_TRUE(input.subjects(QStringLiteral("職能治療學系"), &failure).isEmpty());
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // Still the signed-in user's department, although subjects was last asked about another one.
    EXPECT_EQ(input.department(), QStringLiteral("藥學系"));
    EXPECT_EQ(input.caption(), QStringLiteral("國考題庫輸題頁面 |使用者: 黃國華| 學/職號: 3100001"));
    // Before a paper is listed there is no record to count, and the caption is empty.
    EXPECT_EQ(input.itemCaption(), QString());

    // A selection without a subject gives Nothing, a step of its own apart from a refusal.
    EXPECT_EQ(input.list({"藥學系", 113, "", "第1試"}).step, BankInput::Nothing);
    EXPECT_EQ(listPaper(input).message, QStringLiteral("目前有 3 筆題目!"));
    EXPECT_EQ(input.itemCaption(), QStringLiteral("國考輸題頁面 | 目前在資料第 1 筆，共有 3 筆試題"));
    // Four uses with one wrong answer give (4 - 1) / 4 = 0.75.
    EXPECT_EQ(input.correctRate(), QStringLiteral("0.75"));
    CM1->CDSNaExam->next();
    // With usedN at 0 there is nothing to divide by, so the rate is empty text and not 0.
    EXPECT_EQ(input.correctRate(), QString()) << "never answered";
    EXPECT_EQ(listPaper(input, paper(112)).message, QStringLiteral("目前有 2 筆題目!"));

    EXPECT_EQ(input.listChapter(paper(), QString()).step, BankInput::Nothing);
    const BankInput::Result chapter = input.listChapter(paper(), QStringLiteral("Block2"));
    EXPECT_EQ(chapter.message, QStringLiteral("目前有 1 筆題目!"));
    EXPECT_EQ(CM1->CDSNaExam->text(QStringLiteral("Question")), QStringLiteral("題2"));
}

TEST_P(BankInputTest, EditsAreStampedWithTheBarsPaperAndStoredAtOnce)
{
    addItems(paper(110), 2);
    BankInput input(context());
    listPaper(input, paper(110));
    const QDateTime now(QDate(2024, 10, 3), QTime(14, 5));
    // The clock is fixed so that the stamped CreateDate can be compared exactly.
    environment->workstation().setCurrentDateTime(now);
    // The bar was moved to the year 113 after the paper of 110 was listed.
    const QMetaObject::Connection stamping = input.stampEdits([] { return paper(113); });
    // Leaves 題1 untouched, as the row that must keep its year, creator and text.
    CM1->CDSNaExam->next();
    input.type(QStringLiteral("Question"), QStringLiteral("改過的題2"));
    input.type(QStringLiteral("score"), QStringLiteral("2.5"));
    const QVector<FieldWidths::Entry> fits = {{"Question", "題目", "改過的題2"}};
    // The first case is one character over the limit of 200; the second has a no-break space and 分
    // after the number. Each is otherwise valid, so the message shows which check refused it.
    const struct
    {
        QVector<FieldWidths::Entry> typed;
        QString score;
        QString message;
    } refused[] = {
        {{{"ChoiceA", "A", QString(201, 'x')}}, "2.5", "「A」最多 200 字，目前 201 字!"},
        {fits, "2.5\u00A0分", "配分須為數字!"},
    };
    for (const auto &c : refused) {
        const BankInput::Result saved = input.save(c.typed, c.score);
        EXPECT_EQ(saved.step, BankInput::Refused);
        EXPECT_EQ(saved.message, c.message);
    }
    EXPECT_EQ(bankColumn("Question"), QVariantList({"題1", "題2"})) << "nothing written when refused";
    // Nothing is typed again after the refusals: a refused save leaves the edit open, and it can
    // be saved once the input fits.
    EXPECT_EQ(input.save(fits, QStringLiteral("2.5")).message, QStringLiteral("更新完成!"));
    EXPECT_EQ(input.save(fits, QStringLiteral("2.5")).step, BankInput::Nothing) << "nothing being edited";
    EXPECT_EQ(bankColumn("Question"), QVariantList({"題1", "改過的題2"}));
    // The edited row has left the paper of 110 for that of 113, because the stamp takes the bar's
    // selection at that time and not the paper that was listed.
    EXPECT_EQ(bankColumn("year"), QVariantList({110, 113}));
    EXPECT_EQ(bankColumn("score").value(1).toDouble(), 2.5);
    // The stamp also replaces the creator 3100002 with the signed-in user.
    EXPECT_EQ(bankColumn("creatorid"), QVariantList({3100002, 3100001}));
    EXPECT_EQ(bankColumn("CreateDate").value(1).toDateTime(), now);

    // A new item is the bar's paper's too; without the connection nothing is stamped.
    input.insert();
    input.type(QStringLiteral("Question"), QStringLiteral("新題"));
    input.type(QStringLiteral("Answer"), QStringLiteral("D"));
    EXPECT_EQ(input.save(fits, QStringLiteral("1")).message, QStringLiteral("更新完成!"));
    EXPECT_EQ(bankColumn("Question").value(2).toString(), QStringLiteral("新題"));
    EXPECT_EQ(bankColumn("year").value(2).toInt(), 113);
    QObject::disconnect(stamping);
    CM1->CDSNaExam->first();
    input.type(QStringLiteral("ChoiceA"), QStringLiteral("甲甲"));
    // Empty score text is accepted, unlike text that is not a number.
    EXPECT_EQ(input.save(fits, QString()).message, QStringLiteral("更新完成!"));
    EXPECT_EQ(bankColumn("year").value(0).toInt(), 110);
    EXPECT_EQ(bankColumn("ChoiceA").value(0).toString(), QStringLiteral("甲甲"));
}

TEST_P(BankInputTest, DeletingOneItemOrAWholePaperAsksFirst)
{
    addItems(paper(), 9);
    addItems(paper(112), 2);
    BankInput input(context());
    QStringList asked;
    // Declining and an incomplete selection are told apart by the step, and both leave the 9 + 2 =
    // 11 rows in place.
    EXPECT_EQ(input.deleteAll(paper(), answering(&asked, false)).step, BankInput::Declined);
    EXPECT_EQ(input.deleteAll({"藥學系", 113, "", "第1試"}, answering(&asked, true)).step,
              BankInput::Nothing);
    EXPECT_EQ(bankColumn("id").size(), 11);

    const BankInput::Result deleted = input.deleteAll(paper(), answering(&asked, true));
    // Three questions for three calls: the call without a subject was asked as well, so the
    // question comes before the check of the selection.
    EXPECT_EQ(asked, QStringList(3, QStringLiteral("確定刪除全部題目?")));
    EXPECT_EQ(deleted.step, BankInput::Done);
    // The count found goes into message, and the report of the finished deletion into messages.
    EXPECT_EQ(deleted.message, QStringLiteral("目前有 9 筆題目將被刪除!"));
    EXPECT_EQ(deleted.messages, QStringList{QStringLiteral("題目已被刪除完畢!")});
    EXPECT_EQ(deleted.count, 9);
    EXPECT_EQ(bankColumn("year"), QVariantList({112, 112}));
    // An emptied paper can be deleted again; the message then gives a count of 0.
    EXPECT_EQ(input.deleteAll(paper(), answering(&asked, true)).message, QStringLiteral("目前有 0 筆題目!"));

    // deleteCurrent removes the dataset's current record, so the paper has to be listed first. The
    // record is 題1, which leaves 題2 as the last row of the bank.
    listPaper(input, paper(112));
    asked.clear();
    EXPECT_EQ(input.deleteCurrent(answering(&asked, false)).step, BankInput::Declined);
    EXPECT_EQ(input.deleteCurrent(answering(&asked, true)).step, BankInput::Done);
    EXPECT_EQ(asked, QStringList(2, QStringLiteral("確定刪除該筆資料?!")));
    EXPECT_EQ(bankColumn("Question"), QVariantList{"題2"});
}

TEST_P(BankInputTest, CollectedItemsAreNumberedAfterTheLinesOfTheBox)
{
    // Answers B, B, C make the third item's answer differ, so a cursor that stood still would be
    // noticed.
    addItems(paper(), 3, [](int i, QVariantMap &item) { item["Answer"] = i == 3 ? "C" : "B"; });
    BankInput input(context());
    listPaper(input);
    // The argument is the number of lines already in the box. With seven lines to an item, 0 gives
    // 001, 7 gives 002 and 14 gives 003.
    EXPECT_EQ(input.collected(0),
              QStringList({"001 題1", "A.  甲", "B.  乙", "C.  丙", "D.  丁", "Ans B", "Sco 1.25"}));
    QStringList box;
    // The box's size is taken before the item's lines are appended, and next moves on only after
    // the current record has been collected.
    for (ClientDataSet &bank = *CM1->CDSNaExam; !bank.eof(); bank.next())
        box << input.collected(int(box.size()));
    ASSERT_EQ(box.size(), 21);
    EXPECT_EQ(box.at(0), QStringLiteral("001 題1"));
    EXPECT_EQ(box.at(7), QStringLiteral("002 題2"));
    EXPECT_EQ(box.at(14), QStringLiteral("003 題3"));
    EXPECT_EQ(box.at(19), QStringLiteral("Ans C"));
    // What is collected is what the exam's import takes.
    const ChoiceText::Stripped exam = ChoiceText::strip(box, ChoiceText::Format::exam());
    ASSERT_TRUE(exam.ok) << exam.message.toStdString();
    EXPECT_EQ(exam.lines.mid(14), QStringList({"題3", "甲", "乙", "丙", "丁", "C", "1.25"}));
}

TEST_P(BankInputTest, AFileOfItemsIsStrippedAndUploadedIntoTheBarsPaper)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // The text ends with a line break, yet the load must count 14 lines and not a fifteenth, empty
    // one.
    const QString text = preparedItems(2).join("\r\n") + "\r\n";
    const QString bom = folder.filePath("bom.txt");
    const QString plain = folder.filePath("plain.txt");
    const QString cp950 = folder.filePath("cp950.txt");
    // The same text in three encodings. These are assertions because a file that was not written
    // would make every later result meaningless.
    ASSERT_TRUE(TextFile::writeBytes(bom, TextFile::utf8WithByteOrderMark(text)));
    ASSERT_TRUE(TextFile::writeBytes(plain, text.toUtf8()));
    ASSERT_TRUE(TextFile::writeInCodePage(cp950, text, CodePage("CP950")));
    addItems(paper(), 1);
    BankInput input(context());
    listPaper(input);
    const struct
    {
        QString path;
        bool ok;
        QString message;
    } files[] = {
        {bom, true, "共有 14 列 |可載入試題 2 題!"},
        {cp950, true, "共有 14 列 |可載入試題 2 題!"},
        // Without a mark the file is read in the code page, where this UTF-8 does not decode.
        {plain, false, "第 1 行無法以 CP950 編碼讀取，請另存為 UTF-8 (含 BOM) 或 CP950 文字檔!"},
    };
    for (const auto &f : files) {
        const ChoiceText::Loaded loaded = input.load(f.path);
        EXPECT_EQ(loaded.ok, f.ok) << f.path.toStdString();
        EXPECT_EQ(loaded.message, f.message);
        if (f.ok) {
            EXPECT_EQ(loaded.lines, preparedItems(2));
        }
    }

    const QStringList lines = stripped(input.load(cp950).lines);
    // Stripping takes off two characters, so "An A" becomes " A" with its blank.
    EXPECT_EQ(lines.at(5), QStringLiteral(" A")) << "the blank after the marker stays";
    const struct
    {
        QStringList lines;
        QString message;
    } refused[] = {
        {lines.mid(0, 7), "試題上傳有誤!"},
        {lines.mid(0, 9), "試題行數有問題，請檢查格式是否符合規範條件!"},
        {preparedItems(2), "試題上傳有誤!"}, // not stripped: "An A" is too long for the answer
    };
    for (const auto &c : refused)
        EXPECT_EQ(input.upload(c.lines, paper()).message, c.message);
    // Just the seeded item: none of the refused uploads left a row behind.
    EXPECT_EQ(bankColumn("id").size(), 1);

    environment->workstation().setCurrentDateTime(QDateTime(QDate(2024, 10, 3), QTime(9, 30)));
    const BankInput::Result uploaded = input.upload(lines, paper());
    ASSERT_EQ(uploaded.step, BankInput::Done) << uploaded.messages.join(" / ").toStdString();
    EXPECT_EQ(uploaded.message, QStringLiteral("試題上傳成功! 若有圖片試題，請找出試題繼續上傳圖片"));
    EXPECT_EQ(uploaded.count, 2);
    // mid(1) skips the seeded item, which has the lowest id.
    EXPECT_EQ(bankColumn("Question").mid(1), QVariantList({" 匯入題1", " 匯入題2"}));
    EXPECT_EQ(bankColumn("Answer").mid(1), QVariantList({" A", " c"})) << "as the lines stand";
    EXPECT_EQ(bankColumn("ChoiceB").value(1).toString(), QStringLiteral(" 乙"));
    EXPECT_EQ(bankColumn("score").value(2).toDouble(), 1.25);
    EXPECT_EQ(bankColumn("year").mid(1), QVariantList({113, 113}));
    EXPECT_EQ(bankColumn("creatorid").mid(1), QVariantList({3100001, 3100001}));
    EXPECT_EQ(bankColumn("isimage").mid(1), QVariantList({0, 0}));
    // The client's dataset has to show the new items without another listing: one listed and two
    // uploaded, with the cursor on the last.
    EXPECT_EQ(CM1->CDSNaExam->recordCount(), 3);
    EXPECT_EQ(CM1->CDSNaExam->recordNo(), 3) << "on the last item";

    CM1->CDSNaExam->close();
    // The same lines that were just accepted are refused now, so the closed dataset is the reason.
    EXPECT_EQ(input.upload(lines, paper()).message, QStringLiteral("試題上傳有誤!")) << "no paper listed";
}

TEST_P(BankInputTest, ABankItemsPictureIsStoredAsABankPicture)
{
    PictureUpload upload(context());
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // With no bank dataset open there is no item to attach a picture to, and the upload says so.
    EXPECT_EQ(upload.upload(PictureUpload::Bank, picture).message, QStringLiteral("題庫未開起資料!"));
    addItems(paper(), 2);
    BankInput input(context());
    listPaper(input);
    CM1->CDSNaExam->next();
    const PictureUpload::Result uploaded = upload.upload(PictureUpload::Bank, picture);
    ASSERT_EQ(uploaded.step, PictureUpload::Done) << uploaded.message.toStdString();
    EXPECT_EQ(uploaded.message, QStringLiteral("上傳圖片成功!"));
    // The picture's id is stored in isimage of the current item, the second; the first keeps 0.
    EXPECT_EQ(bankColumn("isimage"), QVariantList({0, uploaded.id}));
    const auto pictureField = [&](const char *field) {
        return serverColumn("ExamImageProvider", "Select * from ExamImage where id = :Q1", field,
                            {{"Q1", uploaded.id}})
            .value(0);
    };
    EXPECT_EQ(pictureField("CFAcategory").toInt(), 5);
    EXPECT_EQ(pictureField("keyword").toString().trimmed(), QStringLiteral("國考題圖片"));
    // Together with the next check this keeps examid within -9999 to 0, so a bank picture has no
    // positive exam number.
    EXPECT_LE(pictureField("examid").toInt(), 0);
    EXPECT_GT(pictureField("examid").toInt(), -10000);

    // A second picture of the same item rewrites its row.
    environment->workstation().advanceTicks(250);
    const PictureUpload::Result again = upload.upload(PictureUpload::Bank, picture.scaled(320, 240));
    ASSERT_EQ(again.step, PictureUpload::Done) << again.message.toStdString();
    // The same id means the item's isimage still points to the right picture.
    EXPECT_EQ(again.id, uploaded.id);
    EXPECT_TRUE(again.replaced);
}

// A server refusing the packet (here: too large for it) stores none of the file's items, so a
// repeat adds each of them once.
class RefusingBankUploadTest : public BankInputTest
{
protected:
    // Takes the place of BankFixture's SetUp, since the limit has to be given when the server
    // starts.
    void SetUp() override { startBank({"--max-request-bytes", "16384"}); }
};

TEST_P(RefusingBankUploadTest, AFailedUploadAddsNothingAndARepeatAddsEachItemOnce)
{
    BankInput input(context());
    listPaper(input);
    // Twenty-five items with 300 added characters each make 7500 characters, which is 22500 bytes
    // in UTF-8, against a limit of 16384.
    const BankInput::Result failed = input.upload(stripped(preparedItems(25, 300)), paper());
    EXPECT_EQ(failed.step, BankInput::Refused);
    EXPECT_EQ(failed.message, QStringLiteral("試題上傳有誤!"));
    EXPECT_TRUE(bankColumn("id").isEmpty());

    // Uses the same BankInput and dataset as the failed upload. Had the refused items stayed
    // pending in the client, they would be sent along now, and the bank would hold more than these
    // two.
    ASSERT_EQ(input.upload(stripped(preparedItems(2)), paper()).step, BankInput::Done);
    EXPECT_EQ(bankColumn("Question"), QVariantList({" 匯入題1", " 匯入題2"}));
}

XUMEXAM_ON_BOTH_BACKENDS(BankInputTest);
// The derived fixture is a test suite of its own, and TEST_P bodies run only for suites that are
// instantiated.
XUMEXAM_ON_BOTH_BACKENDS(RefusingBankUploadTest);

} // namespace
