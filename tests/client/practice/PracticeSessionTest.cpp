/*
 * Runs whole practices on a drawn paper: answering, the clock, the check, the stored results and
 * the paper written as PDF or rich text. The order is fixed: the items are inserted, a selection
 * draws them into CM1, begin() opens the session on them, and check() scores the answers and saves
 * the paper. The results are read where they end up, in the server's tables and in files that
 * external readers open. The last fixture repeats the paper test with another word version in the
 * client's settings.
 */
#include "PracticeSession.h"
#include "PracticeFiles.h"
#include "PracticeFixture.h"
#include "PracticeSelection.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace xumexam::test {
namespace {

class PracticeSessionTest : public PracticeFixture
{
protected:
    // Draws the course's items as the chosen paper of 112 第1試.
    void draw()
    {
        // The selection ends with this function, but the rows it drew stay in CM1 for the session.
        // A failed assertion leaves just this helper, so the caller then fails at begin().
        PracticeSelection selection(context());
        ASSERT_EQ(selection.drawChosen(112, "藥理學", "第1試").step, PracticeSelection::Drawn);
    }

    // The text read back, runs of blanks as one.
    QString paperText(const QString &path) { return toolOutput("pdftotext", {path, "-"}).simplified(); }

    int scoreRows()
    {
        // Counts the stored rows of this student, so the number tells how many practices have been
        // saved.
        return int(serverColumn("ExamScoreProvider", "Select * from ExamScore where Userid = :Q1", "id",
                                {{"Q1", CM1->UserID}})
                       .size());
    }
};

TEST_P(PracticeSessionTest, AnsweringCancellingAndTheClockRunAsThePracticeShows)
{
    addItems(numberedItems(3));
    draw();
    PracticeSession session(context());
    ASSERT_TRUE(session.begin());
    EXPECT_EQ(session.itemCount(), 3);

    // "取消作答" without an answer changes no counter; with one it moves one back.
    EXPECT_EQ(session.current(), 0);
    session.cancelAnswer();
    EXPECT_EQ(session.answeredCount(), 0);
    session.answer("B");
    // The mark is set so that the cancel below can be seen to clear it along with the answer.
    session.mark("▲");
    EXPECT_EQ(session.answeredCount(), 1);
    EXPECT_EQ(session.unansweredCount(), 2);
    session.cancelAnswer();
    EXPECT_EQ(session.answeredCount(), 0);
    EXPECT_EQ(session.paper().markAt(0), QString());
    session.goTo(2);
    session.answer("C");

    const QString answerFile = workingFile(PracticeFiles::answerList(CM1->UserID));
    // The reader shows runs of blanks as one.
    const QString listed = toolOutput("unrtf", {"--text", answerFile}).simplified();
    // The first item is blank again after its cancel, the second was not touched and the third
    // holds C, so the file follows the latest state and not the history.
    EXPECT_TRUE(listed.contains("1. ( ) | 2. ( ) | 3. ( C ) |")) << listed.toStdString();
    // The selector's choice rewrites the file, an index without an item too.
    for (int index : {0, 3}) {
        // The file is removed first, so its being there afterwards proves that this call wrote it.
        // With three items index 3 is one past the last: the choice is refused, yet the file is
        // written.
        ASSERT_TRUE(QFile::remove(answerFile));
        EXPECT_EQ(session.chooseItem(index), index == 0);
        EXPECT_TRUE(QFile::exists(answerFile)) << index;
    }
    // The refused index 3 has not moved the session away from item 0.
    EXPECT_EQ(session.current(), 0);

    int ticks = 0;
    // The tick that reaches the limit returns true and is not counted in the loop. With 60 minutes
    // that leaves 3599 counted ticks, and the 1 added below makes 3600.
    while (!session.tick())
        ++ticks;
    EXPECT_EQ(ticks + 1, 60 * 60);
    EXPECT_EQ(session.elapsedText(), QStringLiteral("60 分 : 0 秒"));

    session.myMin = 12;
    const struct
    {
        int seconds;
        int minutes;
    } rounding[] = {{0, 12}, {29, 12}, {30, 12}, {31, 13}};
    // The minutes go up once more than 30 seconds have run: 12:30 still gives 12, and 12:31 gives
    // 13.
    for (const auto &r : rounding) {
        session.mySec = quint16(r.seconds);
        EXPECT_EQ(session.examTime(), r.minutes) << r.seconds;
    }
}

TEST_P(PracticeSessionTest, TheCheckRaisesTheCountersOnceAndEachPracticeStoresItsOwnScoreRow)
{
    // The keys are A, B with a trailing blank, and C. The answers below are A, B and a small c, so
    // the blank is ignored but the case is not: 2 right, 1 wrong, and 2 x 2 points make 4.00.
    QVector<BankItem> items = numberedItems(3);
    items[1].answer = "B ";
    items[2].answer = "C";
    addItems(items);
    // Each round draws again and opens a new session, because a session can be checked just once.
    for (int practice = 1; practice <= 2; ++practice) {
        draw();
        PracticeSession session(context());
        ASSERT_TRUE(session.begin());
        session.goTo(0);
        session.answer("A");
        session.goTo(1);
        session.answer("B");
        session.goTo(2);
        session.answer("c");
        session.myMin = 5;
        session.mySec = 40;
        const PracticeCheck::Result checked = session.check();
        ASSERT_TRUE(checked.checked);
        EXPECT_TRUE(checked.failure.isEmpty()) << checked.failure.toStdString();
        EXPECT_EQ(checked.right, 2);
        EXPECT_EQ(checked.wrong, 1);
        EXPECT_EQ(checked.resultText,
                  QStringLiteral("成績核對如下: | 考試總分: 4.00\n\r | 答對題數: 2 題 | "
                                 "答錯題數: 1  題| \n\r 按下 OK 鍵後便會將核對後試卷Email送出!"));
        // Checked once: a second check (time-up after the student's) changes nothing.
        EXPECT_FALSE(session.check().checked);
        // Read after the repeated check, so it also shows that the repeat stored no second row.
        EXPECT_EQ(scoreRows(), practice);
    }
    // Two practices used each item twice. Had the repeated checks counted, the values would be 4.
    EXPECT_EQ(serverColumn("NaExamProvider", "Select * from NaExam order by id", "usedN"),
              (QVariantList{2, 2, 2}));
    // Only the third item was answered wrongly, once in each practice.
    EXPECT_EQ(serverColumn("NaExamProvider", "Select * from NaExam order by id", "Wrongn"),
              (QVariantList{0, 0, 2}));
    const QString rows = "Select * from ExamScore where Userid = :Q1 order by id";
    const QVariantList examids = serverColumn("ExamScoreProvider", rows, "Examid", {{"Q1", CM1->UserID}});
    ASSERT_EQ(examids.size(), 2);
    // The same student and the same paper still get a separate exam id for each practice.
    EXPECT_NE(examids[0], examids[1]);
    EXPECT_EQ(serverColumn("ExamScoreProvider", rows, "ExamCategory", {{"Q1", CM1->UserID}}),
              (QVariantList{2, 2}));
    EXPECT_EQ(serverColumn("ExamScoreProvider", rows, "score", {{"Q1", CM1->UserID}}).value(0).toDouble(),
              4.0);
    // The clock stood at 5 minutes 40 seconds, which is past the half minute and so stored as 6.
    EXPECT_EQ(serverColumn("ExamScoreProvider", rows, "ExamTime", {{"Q1", CM1->UserID}}).value(0).toInt(), 6);
    EXPECT_EQ(serverTexts("ExamScoreProvider", rows, "examtype", {{"Q1", CM1->UserID}}).value(0),
              QStringLiteral("112 第1試"));
}

TEST_P(PracticeSessionTest, ThePdfPaperHoldsTheTextsRedAnswerLinesAndPicturesAndLeavingRemovesTheFiles)
{
    // The number returned here links the item to its picture and is also part of the name of the
    // picture's file in the working folder.
    const int picture = addPicture(Qt::darkGreen);
    QVector<BankItem> items = numberedItems(2);
    items[0].picture = picture;
    items[0].detail = "因為甲";
    addItems(items);
    draw();
    PracticeSession session(context());
    ASSERT_TRUE(session.begin());
    const QString pictureFile = workingFile(CM1->UserID + QString::number(picture) + ".bmp");
    // begin() has already put the picture on disk, before any item is shown or checked.
    EXPECT_TRUE(QFileInfo::exists(pictureFile));
    session.goTo(0);
    session.answer("A");
    session.goTo(1);
    session.answer("D");
    const PracticeCheck::Result checked = session.check();
    ASSERT_TRUE(checked.failure.isEmpty()) << checked.failure.toStdString();
    EXPECT_EQ(checked.paperPath, workingFile("4100004ExamPaper.pdf"));
    EXPECT_TRUE(QFileInfo::exists(workingFile("4100004Exam.doc")));

    // The answers A and D against two keys A give one right item and 2.00 points. The clock was
    // not run, so the time used is 0 minutes and 0 seconds.
    const QString text = paperText(checked.paperPath);
    const QStringList expectedInOrder = {"澄嵐大學電腦國考模擬測驗考畢試卷",
                                         "學年度: 112  系所: 牙醫學系  科目: 藥理學",
                                         "學號: 4100004  姓名: 林佳穎",
                                         "使用時間: 0 分 : 0 秒 考試時間: 60 分",
                                         "試題內容:",
                                         "1. 題1 (編號:",
                                         "(A) 題1 甲",
                                         "(D) 題1 丁",
                                         "答案: A---- 回答: A---- O",
                                         "本題詳答: 因為甲",
                                         "2. 題2",
                                         "答案: A---- 回答: D---- X",
                                         "本次考試總分: 2.00",
                                         "答對題數: 1   答錯題數: 1",
                                         "澄嵐大學 電腦測驗電子核對試卷   列印時間: 2024/02/01 09:00:00"};
    // Each search starts where the previous text was found, so the texts must come in this order.
    // A missing one leaves the position as it was, and the rest are still looked for.
    qsizetype at = 0;
    for (const QString &expected : expectedInOrder) {
        const qsizetype found = text.indexOf(expected.simplified(), at);
        EXPECT_GE(found, 0) << expected.toStdString() << "\n" << text.toStdString();
        if (found >= 0)
            at = found;
    }

    // The answer lines and the total are red; the questions are not.
    const QString xml = toolOutput("pdftohtml", {"-xml", "-i", "-stdout", checked.paperPath})
                            .normalized(QString::NormalizationForm_KC);
    // Font entries carry an id and a colour, and the text lines refer to them by id. The ids of
    // the red ones are collected first.
    const QRegularExpression redFont(QStringLiteral("<fontspec id=\"(\\d+)\"[^>]*color=\"#ff0000\""));
    QStringList redFonts;
    for (auto match = redFont.globalMatch(xml); match.hasNext();)
        redFonts << match.next().captured(1);
    ASSERT_FALSE(redFonts.isEmpty()) << xml.toStdString();
    // Gives the font id of the first line that begins with the text, bold or not, and an empty
    // string when there is no such line. The text is escaped because its dots and brackets would
    // act as pattern signs.
    const auto fontOf = [&xml](const QString &start) {
        const QRegularExpression line(QStringLiteral("font=\"(\\d+)\"[^>]*>(?:<b>)?") +
                                      QRegularExpression::escape(start));
        return line.match(xml).captured(1);
    };
    EXPECT_TRUE(redFonts.contains(fontOf("答案: A---- 回答: D"))) << xml.toStdString();
    EXPECT_TRUE(redFonts.contains(fontOf("本次考試總分")));
    // Without this a question that was not found would give an empty id, which is not among the
    // red ones, and the next check would pass without proving anything.
    ASSERT_FALSE(fontOf("1. 題1").isEmpty()) << xml.toStdString();
    EXPECT_FALSE(redFonts.contains(fontOf("1. 題1")));

    const QString images = toolOutput("pdfimages", {"-list", checked.paperPath});
    // The listing of pdfimages starts with two heading lines, so they are taken off to leave the
    // number of pictures.
    EXPECT_EQ(images.split('\n', Qt::SkipEmptyParts).size() - 2, 1) << images.toStdString();

    // Leaving the session removes the picture and the saved paper, so the paper has to be read
    // before this.
    session.leave();
    EXPECT_FALSE(QFileInfo::exists(pictureFile));
    EXPECT_FALSE(QFileInfo::exists(checked.paperPath));
}

class PracticeRichTextPaperTest : public PracticeSessionTest
{
protected:
    // SetUp hands this to the client at its start, so the setting is in place before a session is
    // opened.
    QVariantMap clientSettings() const override { return {{"workstation/wordVersion", "11.0"}}; }
};

TEST_P(PracticeRichTextPaperTest, WordVersionElevenWritesTheRichTextPaperThatReadersOpen)
{
    const int picture = addPicture(Qt::blue);
    QVector<BankItem> items = numberedItems(2);
    items[1].picture = picture;
    addItems(items);
    draw();
    PracticeSession session(context());
    ASSERT_TRUE(session.begin());
    session.goTo(0);
    // The second item stays open. It is printed with an empty answer and an X and counts as wrong,
    // which together with the B against key A gives 0 right and 2 wrong.
    session.answer("B");
    const PracticeCheck::Result checked = session.check();
    ASSERT_TRUE(checked.failure.isEmpty()) << checked.failure.toStdString();
    // The name ends in .doc, but the content is rich text, as unrtf can read it.
    EXPECT_EQ(checked.paperPath, workingFile("4100004ExamPaper.doc"));

    // The reader puts the pictures it extracts in its working folder, so an empty folder of its
    // own lets them be counted.
    QTemporaryDir pictures;
    const QString html = toolOutput("unrtf", {"--html", checked.paperPath}, pictures.path());
    // Turns numeric entities back into characters, so that the page can be compared with plain
    // text: &#31572; becomes 答. The text between matches is copied as it is, and what follows the
    // last match is added at the end.
    const auto decoded = [](QString text) {
        static const QRegularExpression entity(QStringLiteral("&#(\\d+);"));
        QString result;
        qsizetype last = 0;
        for (auto match = entity.globalMatch(text); match.hasNext();) {
            const auto m = match.next();
            result += text.mid(last, m.capturedStart() - last) + QChar(char16_t(m.captured(1).toInt()));
            last = m.capturedEnd();
        }
        return result + text.mid(last);
    };
    // The reader shows runs of blanks as one.
    const QString page = decoded(html).simplified();
    EXPECT_TRUE(page.contains("<b><font color=\"#000000\">澄嵐大學電腦國考模擬測驗考畢試卷"))
        << page.toStdString();
    EXPECT_TRUE(page.contains("<font color=\"#ff0000\">答案: A---- 回答: B---- X")) << page.toStdString();
    EXPECT_TRUE(page.contains("<font color=\"#ff0000\">答案: A---- 回答: ---- X"));
    EXPECT_TRUE(page.indexOf("答對題數: 0 答錯題數: 2") <
                page.indexOf("澄嵐大學 電腦測驗電子核對試卷 列印時間: 2024/02/01 09:00:00"));
    // One item has a picture, so the page must refer to one image and the reader must have written
    // one file.
    EXPECT_EQ(page.count("<img "), 1);
    EXPECT_EQ(QDir(pictures.path()).entryList(QDir::Files).size(), 1);
}

XUMEXAM_ON_BOTH_BACKENDS(PracticeSessionTest);
XUMEXAM_ON_BOTH_BACKENDS(PracticeRichTextPaperTest);

} // namespace
} // namespace xumexam::test
