/*
 * Checks how a prepared choice-item text is added to an exam's staged rows, from opening the
 * import panel to the rows on the server. The text passes through load(), which decodes the file
 * and counts its lines, then ChoiceText::strip(), which removes the markers, then upload(), which
 * asks before adding to rows already there. The exam must first be opened for staging through
 * ChoiceItems. That state outlives the ChoiceItems object, so a ChoiceImport made from the same
 * context finds it.
 */
#include "ChoiceImport.h"
#include "AuthoringFixture.h"
#include "ChoiceItems.h"
#include "text/CodePage.h"
#include "text/TextFile.h"

#include <QDir>
#include <QTemporaryDir>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// Three items as a teacher prepares them, the first answer in lower case.
QStringList preparedItems(int count = 3, int questionLength = 0)
{
    // An item takes seven lines: question, four choices, answer and points. The number is padded
    // to three digits, so i = 1 gives "001 匯入題1"; questionLength lengthens the question by that
    // many characters to make a large packet.
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("%1 匯入題%2").arg(i, 3, 10, QLatin1Char('0')).arg(i) +
                     QString(questionLength, QChar(0x984C))
              << "(A) 甲"
              << "(B) 乙"
              << "(C) 丙"
              << "(D) 丁" << (i == 1 ? "ans b" : "Ans C") << "Sco 1.5";
    return lines;
}

class ChoiceImportTest : public AuthoringFixture
{
protected:
    void openStaging(int examid)
    {
        // This object is gone when the helper returns, but the staging it opened stays in effect
        // for the test. A failing ASSERT leaves the helper, not the calling test.
        ChoiceItems items(context());
        ASSERT_EQ(items.open(QString::number(examid), no).step, ChoiceItems::Staging);
    }
    static bool unasked(const QString &question)
    {
        // Passed where no question may come: a call fails the test, and the false returned
        // declines the upload.
        ADD_FAILURE() << "asked " << question.toStdString();
        return false;
    }
    QStringList stripped(const QStringList &prepared)
    {
        const ChoiceText::Stripped result = ChoiceText::strip(prepared, ChoiceText::Format::exam());
        // EXPECT, because a gtest ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        return result.lines;
    }
};

TEST_P(ChoiceImportTest, ThePanelOpensOnlyOverStagedRows)
{
    ChoiceImport import(context());
    EXPECT_EQ(import.open().message, QStringLiteral("需有試卷編號!"));
    const int stored = addExam();
    addStoredItems(stored, 2);
    ChoiceItems items(context());
    ASSERT_EQ(items.open(QString::number(stored), yes).step, ChoiceItems::Stored);
    // An exam opened in stored mode is refused too, and its CDSExamitem data set is not active
    // afterwards.
    EXPECT_EQ(import.open().message, QStringLiteral("請按下[選擇題命題]後再使用!"));
    EXPECT_FALSE(CM1->CDSExamitem->isActive());

    const int staging = addExam();
    openStaging(staging);
    EXPECT_EQ(import.open().step, ChoiceImport::Done);
}

TEST_P(ChoiceImportTest, AFileLoadedAndStrippedIsAppendedAfterAskingFirst)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("items.txt"));
    // The blank lines aren't counted: the file has 41 lines, 21 of them with text, and 21 / 7
    // gives the 3 items reported.
    ASSERT_TRUE(TextFile::writeInCodePage(path, preparedItems().join("\r\n\r\n"), CodePage("CP950")));
    const int examid = addExam();
    // These five rows belong to another author, yet they count in the question asked and in the
    // later total of 5 + 3 = 8.
    addStaged(examid, 5, {}, 2100002);
    openStaging(examid);
    ChoiceImport import(context());
    const ChoiceText::Loaded loaded = import.load(path);
    ASSERT_TRUE(loaded.ok) << loaded.message.toStdString();
    EXPECT_EQ(loaded.message, QStringLiteral("共有 21 列 |可載入試題 3 題!"));
    const QStringList lines = stripped(loaded.lines);

    QStringList asked;
    // Makes a callback that notes the question and gives a fixed reply; both uploads write to the
    // same list.
    const auto answer = [&asked](bool reply) {
        return [&asked, reply](const QString &question) {
            asked << question;
            return reply;
        };
    };
    EXPECT_EQ(import.upload(lines, answer(false)).step, ChoiceImport::Declined);
    EXPECT_EQ(stagedQuestions(examid).size(), 5);
    const ChoiceImport::Result uploaded = import.upload(lines, answer(true));
    // Both questions name 5 items, because the declined upload added none.
    EXPECT_EQ(asked, QStringList(2, QStringLiteral("該試卷已有 5 題試題，要新增試題嗎?")));
    ASSERT_EQ(uploaded.step, ChoiceImport::Done) << uploaded.message.toStdString();
    EXPECT_EQ(uploaded.message, QStringLiteral("本次上傳 3 題試題"));
    EXPECT_EQ(uploaded.messages,
              QStringList(QStringLiteral("本暫存試卷已具 8 題試題\r\n"
                                         "若該試卷有圖片試題，請務必在轉入正式試題後繼續上傳試題圖片")));
    EXPECT_EQ(stagedQuestions(examid).mid(5), QStringList({"匯入題1", "匯入題2", "匯入題3"}));
    // Reads one TempExam field from the server in id order and skips the five earlier rows, which
    // leaves the imported ones.
    const auto column = [&](const char *field) {
        return serverColumn("TempExamProvider", "Select * from TempExam where examid = :Q1 order by id",
                            field, {{"Q1", examid}})
            .mid(5);
    };
    // The "ans b" of the first item arrives as a capital B.
    EXPECT_EQ(column("Answer"), QVariantList({"B", "C", "C"}));
    EXPECT_EQ(column("score").value(0).toDouble(), 1.5);
    EXPECT_EQ(column("ChoiceD").value(2).toString(), QStringLiteral("丁"));
    EXPECT_EQ(column("creatorid"), QVariantList(3, 2100001));
    EXPECT_EQ(CM1->CDSTempExam->recordCount(), 8) << "the staged rows of every author are shown";
}

TEST_P(ChoiceImportTest, RefusedUploadsStoreNothing)
{
    ChoiceImport import(context());
    EXPECT_EQ(import.upload(stripped(preparedItems()), unasked).message,
              QStringLiteral("目前暫存試題資料庫未開啟!"));
    const int examid = addExam();
    openStaging(examid);
    // Eight lines are one item and one line over, so they can't be split into sevens.
    EXPECT_EQ(import.upload(stripped(preparedItems()).mid(0, 8), unasked).message,
              QStringLiteral("試題行數有問題，請檢查是否符合規範條件!"));
    // Not stripped: the markers would be stored; the answer is the first text too long.
    const ChoiceImport::Result raw = import.upload(preparedItems(), unasked);
    EXPECT_EQ(raw.message, QStringLiteral("資料上傳有誤!"));
    EXPECT_EQ(raw.messages, QStringList({"第 6 行: 「答案」最多 2 字，目前 5 字!",
                                         "請檢視上傳 [配分欄位] 是否有不明暗碼存在!"}));
    EXPECT_TRUE(stagedQuestions(examid).isEmpty());
}

// A server refusing the packet (here: too large for it) stores none of the file's items, so a
// repeat adds each of them once.
class RefusingImportTest : public ChoiceImportTest
{
protected:
    void SetUp() override { startAuthoring({"--max-request-bytes", "16384"}); }
};

TEST_P(RefusingImportTest, AFailedUploadAddsNothingAndARepeatAddsEachItemOnce)
{
    const int examid = addExam();
    openStaging(examid);
    ChoiceImport import(context());
    // 25 questions with 300 extra characters hold 7500 of them, 22500 bytes in UTF-8, against a
    // limit of 16384. Each question stays below the 1000-character limit, so the refusal comes
    // from the server and not from the length check.
    const ChoiceImport::Result failed = import.upload(stripped(preparedItems(25, 300)), unasked);
    EXPECT_EQ(failed.step, ChoiceImport::Refused);
    EXPECT_EQ(failed.message, QStringLiteral("資料上傳有誤!"));
    EXPECT_EQ(failed.messages.last(), QStringLiteral("請檢視上傳 [配分欄位] 是否有不明暗碼存在!"));
    EXPECT_TRUE(stagedQuestions(examid).isEmpty());
    // No refused row may stay pending in the client data set, or the next upload would send it
    // again.
    EXPECT_EQ(CM1->CDSTempExam->changeCount(), 0);

    EXPECT_EQ(import.upload(stripped(preparedItems(2)), unasked).step, ChoiceImport::Done);
    EXPECT_EQ(stagedQuestions(examid), QStringList({"匯入題1", "匯入題2"}));
}

XUMEXAM_ON_BOTH_BACKENDS(ChoiceImportTest);
XUMEXAM_ON_BOTH_BACKENDS(RefusingImportTest);

} // namespace
