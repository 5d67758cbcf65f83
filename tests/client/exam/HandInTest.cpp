/*
 * Checks what happens to a finished paper: how it is scored, how the scores reach the exam server,
 * and what the candidate can look at afterwards. The HandInScoringTest cases call plain functions
 * with literal lists and need no server. The HandInTest cases share one seeded exam and one
 * HandInPaper, which a test may alter before handing it in. The answers are frozen first, then the
 * upload fills the choice and fill scores, and the checked page is written from the paper and
 * those two scores.
 */
#include "CheckedPaper.h"
#include "ClientModuleUnit1.h"
#include "HandInScoring.h"
#include "HandInUpload.h"
#include "ModuleFixture.h"
#include "PaperHandIn.h"
#include "ScoreLists.h"
#include "TestRows.h"
#include "text/TextFile.h"

#include <QDir>
#include <QFile>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The total is the sum of the points of the items marked O: 2.5 + 10 = 12.5. "A " matches "A"
// because the spaces at the ends do not count, while "b" against "B" is wrong. An empty entry is
// also marked X and counted as wrong, so right and wrong together give the number of items.
TEST(HandInScoringTest, ChoicesAreComparedTrimmedButNotCaseFolded)
{
    const HandInScoring::ChoiceScore score =
        HandInScoring::scoreChoices({"A ", "b", "C", "D"}, {"A", "B", "", "D"}, {2.5, 2, 2, 10});
    EXPECT_EQ(score.results, QStringList({"O", "X", "X", "O"}));
    EXPECT_DOUBLE_EQ(score.total, 12.5);
    EXPECT_EQ(score.right, 2);
    EXPECT_EQ(score.wrong, 2);
}

// The comparison leaves out the first four characters of a line, the width of a label such as "(
// 1)". So "( 1) liver " becomes "liver" and matches "Liver", but "(4)HEART" loses its H as well
// and "eart" is not "heart".
TEST(HandInScoringTest, BlanksAreComparedTrimmedAndInLowerCase)
{
    const HandInScoring::FillScore score = HandInScoring::scoreFill(
        {"Liver", "腎臟", "x", "heart"}, {"( 1) liver ", "( 2)肝臟", "", "(4)HEART"}, {5, 5, 5, 2});
    // The stored lines keep their label and spaces; only an empty line is changed, to "X". The
    // third key is "x" on purpose: the X that stands for an empty blank must not earn the points
    // of a key that happens to be the same letter.
    EXPECT_EQ(score.storedLines, QStringList({"( 1) liver ", "( 2)肝臟", "X", "(4)HEART"}));
    EXPECT_EQ(score.right, QList<bool>({true, false, false, false})) << "(4) has a three-character label";
    EXPECT_EQ(score.earned, QStringList({"5", "0", "0", "0"}));
    EXPECT_DOUBLE_EQ(score.total, 5);
    EXPECT_EQ(score.wrongCount, 3);
}

TEST(HandInScoringTest, TimesTypesAndPanelTexts)
{
    // The limit is inclusive: 29 is refused and 30 is the first value that passes.
    EXPECT_FALSE(HandInScoring::mayHandIn(29));
    EXPECT_TRUE(HandInScoring::mayHandIn(30));
    EXPECT_EQ(HandInScoring::confirmation(3), QStringLiteral("選擇題尚有 3 題未作答， 你確定要繳交試卷嗎? "));
    EXPECT_EQ(HandInScoring::confirmation(0), QStringLiteral("你確定要繳交試卷嗎? "));
    EXPECT_EQ(HandInScoring::examTime(41, 30), 42); // 41.5 goes to the even 42
    // 42 minutes 30 seconds is 42.5, again halfway, and goes down to the even 42. One second more
    // is past the half and gives 43, so the pair tells this rounding apart from one that takes
    // each half upwards.
    EXPECT_EQ(HandInScoring::examTime(42, 30), 42);
    EXPECT_EQ(HandInScoring::examTime(42, 31), 43);
    EXPECT_EQ(HandInScoring::examType("期中考", true), QStringLiteral("期中考(待確)"));
    // The shortest form drops needless decimals, unlike the panel texts below, which show two
    // decimals for the same 12.5.
    EXPECT_EQ(HandInScoring::shortest(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(HandInScoring::shortest(12), QStringLiteral("12"));

    const auto both = HandInScoring::resultPanel(true, true, 12.5, 3, true);
    EXPECT_EQ(both.choiceLine, QStringLiteral("選擇題得分: 12.50"));
    EXPECT_EQ(both.fillLine, QStringLiteral("填充題得分: 3.00"));
    EXPECT_EQ(both.button, QStringLiteral("核對答案"));
    // Without a fill-in part its line is empty and the choice line is moved up. The last argument
    // picks the button's text: true gives the one for checking the answers, false the one for
    // closing.
    const auto choiceOnly = HandInScoring::resultPanel(true, false, 12.5, 0, false);
    EXPECT_TRUE(choiceOnly.fillLine.isEmpty());
    EXPECT_TRUE(choiceOnly.choiceLineMovedUp);
    EXPECT_EQ(choiceOnly.button, QStringLiteral("關  閉"));
    // With neither scored part, the notice that the teacher still has to mark the essays goes into
    // the fill line, not into the choice line, so a reader of the panel must not take a non-empty
    // fillLine as a fill-in score.
    const auto essayOnly = HandInScoring::resultPanel(false, false, 0, 0, false);
    EXPECT_TRUE(essayOnly.choiceLine.isEmpty());
    EXPECT_EQ(essayOnly.fillLine, QStringLiteral("僅問答題待老師核分"));
    EXPECT_TRUE(essayOnly.fillLineMovedUp);
}

// A candidate's paper of exam 7 with two items, two blanks and one essay question; the server
// holds the exam's items the hand-in is checked against.
class HandInTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        startModule({});
        // A skip or a fatal failure inside startModule leaves only that function, so it has to be
        // asked for here before the lines below use the module and the server.
        if (IsSkipped() || HasFatalFailure())
            return;
        insertRows("XumexamidProvider", {row({{"examid", 7}, {"isopen", 1}})});
        // The keys A and C meet the answers A and B set below: the first item is right and earns
        // 2.5, the second is wrong. The 2.5 and the "O", "X" expected in the tests come from this.
        insertRows("ExamitemProvider", {row({{"id", 101}, {"examid", 7}, {"Answer", "A"}, {"score", 2.5}}),
                                        row({{"id", 102}, {"examid", 7}, {"Answer", "C"}, {"score", 10}})});
        insertRows("DSPExamFill", {row({{"examid", 7}, {"idseq", 1}, {"FillAns", "右上腹"}, {"Score", 5}}),
                                   row({{"examid", 7}, {"idseq", 2}, {"FillAns", "胸腔"}, {"Score", 5}})});
        CM1->Examid = 7;
        signIn(QStringLiteral("4100001"), 1);
        CM1->UserName = QStringLiteral("王小明");
        CM1->ExamYear = 112;
        CM1->ExamSemester = 2;
        CM1->ExamCourse = QStringLiteral("解剖學");
        CM1->TestVersion = QStringLiteral("4");
        CM1->Examdate = QDateTime(QDate(2024, 2, 1), QTime(9, 0));
        paper.hasChoice = paper.hasFill = paper.hasEssay = true;
        // The "<" in the first question is there for the checked page, which has to show it as
        // "&lt;".
        paper.items = {{101, "A", 2.5, 0, "第一題 a<b", {"甲", "乙", "丙", "丁"}},
                       {102, "C", 10, 0, "第二題", {"1", "2", "3", "4"}}};
        paper.answers = {"A", "B"};
        paper.fillOpened = true;
        paper.passage = QStringLiteral("肝臟位於 (1)____，\r\n心臟在 (2)____。");
        paper.fillKeys = {"右上腹", "胸腔"};
        paper.fillPoints = {5, 5};
        // The first blank is answered rightly, for 5 points; the second is left empty, which the
        // upload stores as "X" with 0 points.
        paper.answerLines = {"( 1)右上腹", ""};
        paper.essayOpened = true;
        // An answer that would close the page's table and open a script if it were written out
        // unescaped.
        paper.essayAnswers = {"</table><script>x</script>"};
        paper.essayOverview =
            QStringLiteral("(1)  (配分: 10 分)\r\nAns:\r\n</table><script>x</script>\r\n\r\n");
        paper.examMinute = 35;
        // 41 minutes 31 seconds is just past the half minute, so the score row gets 42. examMinute
        // is a separate value, stored as it is.
        paper.elapsedMinutes = 41;
        paper.elapsedSeconds = 31;
        paper.examType = QStringLiteral("期中考");
    }

    // As the hand-in does, the answers frozen on the server first.
    HandInUpload upload()
    {
        // The outcome of the freeze is not looked at here. A test about a failing freeze therefore
        // calls freezeAndReadKeys itself and builds its own HandInUpload.
        PaperHandIn(context()).freezeAndReadKeys(&paper);
        return HandInUpload(context(), [] {});
    }

    // Gives one value per row that exam 7 has in the table, so the size of the list is also the
    // row count. The table name is put into the text, as SQL parameters can stand for values but
    // not for names.
    QVariantList column(const char *provider, const char *table, const char *field)
    {
        return serverColumn(provider, QStringLiteral("Select * from %1 where Examid = :Q1").arg(table), field,
                            {{"Q1", 7}});
    }

    HandInPaper paper;
};

// The second round must leave exactly what the first one left. If the upload added rows without
// removing the old ones, the lists would hold four values and the score list two.
TEST_P(HandInTest, EveryTableIsReplacedAndTheScoreRowWrittenOnce)
{
    HandInScoring::ChoiceScore choice;
    HandInScoring::FillScore fill;
    for (int handIn = 1; handIn <= 2; ++handIn) {
        EXPECT_EQ(upload().upload(&paper, &choice, &fill).step, HandInUpload::Uploaded);
        EXPECT_EQ(column("ExamCheckProvider", "ExamCheck", "Result"), QVariantList({"O", "X"}));
        EXPECT_EQ(column("ExamFillAnswerProvider", "ExamFillAnswer", "Answer"),
                  QVariantList({"( 1)右上腹", "X"}));
        EXPECT_EQ(column("ExamFillAnswerProvider", "ExamFillAnswer", "score"), QVariantList({5.0, 0.0}));
        EXPECT_EQ(column("DSPExamAnsScore", "ExamAnsScore", "QAns").size(), 1);
        // The score row holds the choice total alone; the 5 points of the fill-in part are not
        // added to it.
        EXPECT_EQ(column("ExamScoreProvider", "ExamScore", "score"), QVariantList{2.5});
    }
    // The type carries the mark that examType adds when its flag is true.
    EXPECT_EQ(serverTexts("ExamScoreProvider", "Select * from ExamScore where Examid = :Q1", "examtype",
                          {{"Q1", 7}}),
              QStringList{"期中考(待確)"});
    EXPECT_EQ(column("ExamScoreProvider", "ExamScore", "ExamTime"), QVariantList{42});
    EXPECT_EQ(column("ExamScoreProvider", "ExamScore", "ExamMinute"), QVariantList{35});
    EXPECT_EQ(column("ExamScoreProvider", "ExamScore", "ExamCategory"), QVariantList{1});
    EXPECT_DOUBLE_EQ(fill.total, 5);
}

// The paper still holds its items, answers and blanks, and only the two flags say that those parts
// are missing. The upload has to go by the flags: it writes a score row of 0, stores 0 minutes in
// place of the paper's 35, and leaves the choice table empty.
TEST_P(HandInTest, AnEssayOnlyPaperWaitsForTheTeacher)
{
    paper.hasChoice = paper.hasFill = false;
    HandInScoring::ChoiceScore choice;
    HandInScoring::FillScore fill;
    EXPECT_EQ(upload().upload(&paper, &choice, &fill).step, HandInUpload::Uploaded);
    EXPECT_EQ(column("ExamScoreProvider", "ExamScore", "score"), QVariantList{0.0});
    EXPECT_EQ(column("ExamScoreProvider", "ExamScore", "ExamMinute"), QVariantList{0});
    EXPECT_TRUE(column("ExamCheckProvider", "ExamCheck", "Result").isEmpty());
}

// The first upload gives the server a full set of rows. The second one is cut off in the middle,
// and a third has to bring the tables back to one set, without rows left over from the broken
// attempt.
TEST_P(HandInTest, AServerGoneBetweenTwoTablesLeavesWholeTablesAndARepeatEndsWithOneSet)
{
    HandInScoring::ChoiceScore choice;
    HandInScoring::FillScore fill;
    ASSERT_EQ(upload().upload(&paper, &choice, &fill).step, HandInUpload::Uploaded);
    // The repeat hands in the answers frozen at the first hand-in.
    const int port = server->port();
    // Posting a fill-in row stops the server, which places the break after the choice table and
    // before the blanks and the score are stored.
    CM1->CDSExamFillAnswer->afterPost = [&](ClientDataSet &) { server->stop(); };
    const HandInUpload::Result failed = upload().upload(&paper, &choice, &fill);
    EXPECT_EQ(failed.step, HandInUpload::Failed);
    EXPECT_EQ(failed.message, QStringLiteral("伺服器 - 成績上傳異常，請試務人員協助處理!"));
    // Left in place, the hook would stop the server again during the repeat below.
    CM1->CDSExamFillAnswer->afterPost = nullptr;
    QString error;
    // The same port is used so that the client, which was set up with the old address, finds the
    // restarted server.
    ASSERT_TRUE(server->start({"--port", QString::number(port)}, &error)) << error.toStdString();
    // The choice rows went in whole; the blanks and the score are those of the first upload.
    EXPECT_EQ(column("ExamCheckProvider", "ExamCheck", "Result"), QVariantList({"O", "X"}));
    EXPECT_EQ(column("ExamFillAnswerProvider", "ExamFillAnswer", "Answer").size(), 2);
    EXPECT_EQ(column("ExamScoreProvider", "ExamScore", "score"), QVariantList{2.5});

    EXPECT_EQ(upload().upload(&paper, &choice, &fill).step, HandInUpload::Uploaded);
    EXPECT_EQ(column("ExamCheckProvider", "ExamCheck", "Result"), QVariantList({"O", "X"}));
    EXPECT_EQ(column("ExamFillAnswerProvider", "ExamFillAnswer", "Answer").size(), 2);
    EXPECT_EQ(column("ExamScoreProvider", "ExamScore", "score"), QVariantList{2.5});
}

TEST_P(HandInTest, AFreezeThatFailedIsTriedAgainBeforeEachUpload)
{
    // The server takes no row of a paper it has not frozen: a freeze lost to a server that was
    // away must be repeated by the retries, or every retry is refused.
    const int port = server->port();
    server->stop();
    PaperHandIn handIn(context());
    // The flag tells the upload that the keys are still to be fetched. It has to be set from the
    // failed call, as the paper built in SetUp does not say so by itself.
    paper.keysMissing = !handIn.freezeAndReadKeys(&paper);
    ASSERT_TRUE(paper.keysMissing);
    bool restarted = false;
    QString error;
    // Stands in for the server coming back while the upload is waiting. The flag is set only by a
    // start that worked, so a failed start is tried again at the next call, and a running server
    // is not started twice.
    const auto serverBack = [&] {
        if (!restarted)
            restarted = server->start({"--port", QString::number(port)}, &error);
    };
    HandInScoring::ChoiceScore choice;
    HandInScoring::FillScore fill;
    // The last argument is how the upload repeats the freeze. It uses the same handIn object,
    // captured by reference, which therefore has to outlive the upload.
    EXPECT_EQ(HandInUpload(context(), serverBack)
                  .upload(&paper, &choice, &fill,
                          [&handIn](HandInPaper *missing) { return handIn.freezeAndReadKeys(missing); })
                  .step,
              HandInUpload::Uploaded)
        << error.toStdString();
    EXPECT_FALSE(paper.keysMissing);
    EXPECT_EQ(column("ExamCheckProvider", "ExamCheck", "Result"), QVariantList({"O", "X"}));
    EXPECT_EQ(column("ExamScoreProvider", "ExamScore", "score"), QVariantList{2.5});
    EXPECT_DOUBLE_EQ(fill.total, 5);
}

TEST_P(HandInTest, TheCheckedPaperEscapesWhatItShowsAndKeepsTheEssays)
{
    HandInScoring::ChoiceScore choice;
    HandInScoring::FillScore fill;
    // Called for its two scores, which the page prints; the rows it stores are not looked at here.
    upload().upload(&paper, &choice, &fill);
    // The second round turns off only the fill-in flag. The passage, the blanks and the fill score
    // stay in place, so their absence from the page shows that the flag decides.
    for (bool withFill : {true, false}) {
        paper.hasFill = withFill;
        const CheckedPaper checked(context());
        QString path;
        ASSERT_TRUE(checked.write(
            paper, choice, fill, {QDateTime(QDate(2024, 2, 1), QTime(9, 45)), "60", "41 分 : 31 秒"}, &path));
        QString page;
        // The page is read back in CP950; in another code page the Chinese texts below would not
        // be found.
        ASSERT_TRUE(TextFile::read(path, CodePage("CP950"), &page));
        EXPECT_TRUE(path.endsWith("xumexamfile/7/4100001/4100001Exam.html")) << path.toStdString();
        EXPECT_FALSE(page.contains("<script>"));
        EXPECT_TRUE(page.contains("&lt;/table&gt;&lt;script&gt;"));
        EXPECT_TRUE(page.contains("第一題 a&lt;b<br>"));
        // A closing tag from the essay that got through unescaped would make the two counts
        // differ.
        EXPECT_EQ(page.count("<table"), page.count("</table>"));
        EXPECT_TRUE(page.contains("<br><b>問答題：</b><br>"))
            << "essays are shown with or without a fill-in part";
        EXPECT_TRUE(page.contains("選擇題答對題數：1，答錯題數：1，得分：2.5<br>"));
        EXPECT_EQ(page.contains("<br><b>填充題：</b><br>"), withFill);
        // The blank left empty as the upload stores it; the passage and the overview as stored.
        EXPECT_EQ(page.contains("<td>X</td>"), withFill);
        EXPECT_EQ(page.contains(QStringLiteral("肝臟位於 (1)____，\r\n心臟在")), withFill);
        EXPECT_TRUE(page.contains(QStringLiteral("(配分: 10 分)\r\nAns:\r\n&lt;/table&gt;")));
    }
}

// The lists print keys and answers as they are given: "C " keeps its space on the line though it
// counts as equal to "C". For blanks the case is ignored but spaces count, so " 胸腔" gets X and 0
// points. This differs from scoreFill, which trims what follows the label.
TEST_P(HandInTest, TheScoreListsMarkEachItemAndBlank)
{
    EXPECT_EQ(ScoreLists::choiceLines(*CM1, {"A", "C "}, {"A", "C"}, {2.5, 10}),
              QStringList({"學號: 4100001\t姓名: 王小明\t試卷編號: 7\t版本: 4",
                           "標準答案\t學生答案\t核對結果\t得分", "1. A\tA\tO\t2.5 分", "2. C \tC\tO\t10 分",
                           "選擇題得分: 12.50"}));
    EXPECT_EQ(ScoreLists::fillLines(*CM1, {"Liver", "胸腔"}, {"LIVER", " 胸腔"}, {5, 5}),
              QStringList({"學號: 4100001\t姓名: 王小明\t試卷編號: 7", "標準答案\t學生答案\t核對結果\t得分",
                           "1. Liver\tLIVER\tO\t5 分", "2. 胸腔\t 胸腔\tX\t0 分", "填充題得分: 5.00"}));
    EXPECT_EQ(ScoreLists::fillName("4100001", true), QStringLiteral("4100001FillScoreTemp.txt"));
}

// TEST_P bodies run only for a suite that has been instantiated, so each fixture with such tests
// needs a line like this one.
XUMEXAM_ON_BOTH_BACKENDS(HandInTest);

} // namespace
