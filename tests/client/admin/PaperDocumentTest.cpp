/*
 * Writes exam papers through PaperDocument and reads the files back to check their text, fonts,
 * pictures and names. A test adds an exam with its items, essays or pictures, calls select() to
 * make it the current record, and then makes a default paper or a numbered version. Questions and
 * prompts are answered by callbacks, so no dialog is involved. Most papers are read with
 * DocxReadBack although their names end in .doc; the last test covers the rich text form.
 */
#include "PaperDocument.h"
#include "AdminFixture.h"
#include "DocxReadBack.h"
#include "ManageActivation.h"
#include "ManageLeaving.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class PaperDocumentTest : public AdminFixture
{
protected:
    // The exam listed and selected on the settings form.
    void select(int examid)
    {
        // Activation loads the listing and locate() then makes this exam the current record, which
        // is where PaperDocument finds it. A failed ASSERT ends just this helper, and the test
        // body goes on after the call.
        ASSERT_EQ(ManageActivation(context()).activate().step, ManageActivation::Listed);
        ASSERT_TRUE(CM1->CDSXumexamid->locate(QStringLiteral("examid"), {examid}));
    }

    // Answers yes to every question; pass a list to record the questions as well.
    PaperDocument::Result makeDefault(QStringList *asked = nullptr)
    {
        return PaperDocument(context()).makeDefault([asked](const QString &question) {
            if (asked)
                *asked << question;
            return true;
        });
    }

    PaperDocument::Result makeVersion(QStringList answers)
    {
        // Each prompt consumes the next answer, and running out of answers acts as a cancelled
        // prompt. The return type has to be spelled out because the two return statements have
        // different types.
        return PaperDocument(context()).makeVersion(
            [&answers](const QString &, const QString &) -> std::optional<QString> {
                if (answers.isEmpty())
                    return std::nullopt;
                return answers.takeFirst();
            });
    }

    void addEssays(int examid, int count, double score)
    {
        // Essays are numbered from 1 and all carry the same score, so a paper's essay total is
        // count times score.
        QVector<QVariantMap> rows;
        for (int i = 1; i <= count; ++i)
            rows << row({{"examid", examid},
                         {"idseq", i},
                         {"AnsQuiz", QStringLiteral("問答%1").arg(i)},
                         {"AnsScore", score}});
        insertRows("ExamAnsProvider", rows);
    }

    QString folder() const { return environment->folder(); }
};

TEST_P(PaperDocumentTest, AnEssayOnlyExamAsksThePictureQuestionAndWritesHeaderAndEssays)
{
    // With ChoiceQuiz at 0 the paper must go from the header straight to the essays, without a
    // choice heading.
    const int examid = addExam(onDay(0), {{"ChoiceQuiz", 0}, {"AnsQuiz", 1}, {"coursename", "生理學"}});
    addEssays(examid, 2, 12);
    select(examid);
    QStringList asked;
    const PaperDocument::Result result = makeDefault(&asked);
    ASSERT_EQ(result.step, PaperDocument::Written) << result.message.toStdString();
    EXPECT_EQ(asked, QStringList{QStringLiteral(
                         "製作 [生理學] 試卷前需要先檢視問答或填充題所須之圖片，你已檢視圖片無誤了嗎?")});
    // A default paper is named after the teacher, the exam id and the course.
    const QString name = QStringLiteral("6001_%1生理學.doc").arg(examid);
    EXPECT_EQ(result.path, QDir(folder()).filePath(name));
    EXPECT_EQ(result.message, QStringLiteral("Word 試題文件已存在") + QDir(folder()).filePath(name));
    // The word processor is ended exactly once for a written paper.
    EXPECT_EQ(environment->workstation().killedTasks(), QStringList{QStringLiteral("WinWord.exe")});
    EXPECT_EQ(CM1->Examid, examid);

    const DocxReadBack back = DocxReadBack::of(result.path);
    // The essay total is 2 x 12 = 24.00, and an empty paragraph follows each essay, with one more
    // at the end. Comparing the whole list also catches stray paragraphs.
    EXPECT_EQ(back.texts(),
              (QStringList{
                  QStringLiteral("澄嵐大學電腦測驗試卷     主負責教師: 王老師    試卷編號: %1").arg(examid),
                  QStringLiteral("學年度: 112-2    考試類型: 期中考    科目: 生理學"),
                  QStringLiteral("學號:             姓名:           考試時間: 2024/02/01 09:00:00"),
                  QStringLiteral("問答題試題: 配分 24.00 分"), QStringLiteral("1. 問答1 (配分 12 分)"),
                  QString(), QStringLiteral("2. 問答2 (配分 12 分)"), QString(), QString()}));
    ASSERT_EQ(back.paragraphs.at(0).runs.size(), 1);
    // Headings are bold at 12 points, the items below them plain at 9.
    EXPECT_TRUE(back.paragraphs.at(0).runs.at(0).bold);
    EXPECT_EQ(back.paragraphs.at(0).runs.at(0).size, 12);
    const DocxReadBack::Paragraph *item = back.startingWith(QStringLiteral("1. 問答1"));
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->runs.at(0).bold);
    EXPECT_EQ(item->runs.at(0).size, 9);

    // A No to the picture question stops before anything is written.
    EXPECT_EQ(PaperDocument(context()).makeDefault([](const QString &) { return false; }).step,
              PaperDocument::Stopped);
}

TEST_P(PaperDocumentTest, VersionsOrderTheChoiceItemsAndPrefixThem)
{
    const int examid = addExam(onDay(0));
    // The first two numbers after each name are the sort keys A and B. By A the items rank q3, q1,
    // q2 (1, 2, 3); by B they rank q2, q3, q1 (7, 8, 9). The three orders therefore differ from
    // each other and from the order of insertion.
    addItems(examid, {{"q1", 2, 9, 0, 0}, {"q2", 3, 7, 0, 0}, {"q3", 1, 8, 0, 0}});
    select(examid);
    const struct
    {
        int version;
        QStringList order;
    } cases[] = {
        {9, {"q2", "q1", "q3"}},  // OrderbyA descending
        {30, {"q3", "q1", "q2"}}, // OrderbyA
        {1, {"q2", "q3", "q1"}},  // OrderbyB
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        const PaperDocument::Result result = makeVersion({QString::number(c.version)});
        ASSERT_EQ(result.step, PaperDocument::Written) << result.message.toStdString();
        // A version's file name starts with the version number where a default paper has the
        // teacher's id.
        EXPECT_EQ(QFileInfo(result.path).fileName(),
                  QStringLiteral("%1_%2計算機概論.doc").arg(c.version).arg(examid));
        const DocxReadBack back = DocxReadBack::of(result.path);
        EXPECT_NE(back.startingWith(QStringLiteral("選擇題試題: 配分 6.00 分。版本: %1").arg(c.version)),
                  nullptr);
        QStringList order;
        // Item lines of a version start with five blanks in the brackets. The text after the first
        // ". " and before the next "(" is the item's name, so an item line for q2 yields just
        // "q2".
        for (const QString &line : back.texts())
            if (line.startsWith(QStringLiteral("(     )")))
                order << line.section(QStringLiteral(". "), 1).section(QLatin1Char('('), 0, 0);
        EXPECT_EQ(order, c.order);
        // One option A for each of the three items.
        EXPECT_EQ(back.texts().filter(QStringLiteral("   (A). ")).size(), 3);
    }

    const PaperDocument::Result defaultPaper = makeDefault();
    ASSERT_EQ(defaultPaper.step, PaperDocument::Written);
    const QStringList lines = DocxReadBack::of(defaultPaper.path).texts();
    ASSERT_TRUE(lines.contains(QStringLiteral("選擇題試題: 配分 6.00 分")));
    // The default paper has four blanks in the brackets instead of five, keeps q1 as the first
    // item, and its heading names no version.
    EXPECT_TRUE(lines.filter(QStringLiteral("(    )1. q1(編號: ")).size() == 1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(CM1->ChoiceScore, 6);
}

TEST_P(PaperDocumentTest, TheVersionPromptAsksAgainOutsideTheRangeAndRefusesText)
{
    const int examid = addExam(onDay(0));
    select(examid);
    // No answer at all and an empty answer both stop quietly.
    EXPECT_EQ(makeVersion({}).step, PaperDocument::Stopped);
    EXPECT_EQ(makeVersion({""}).step, PaperDocument::Stopped);
    // 0 and 31 lie just outside the range 1 to 30 and lead to another prompt; text that is no
    // number ends the dialogue with a message. Were either number accepted, the step would be
    // Written.
    const PaperDocument::Result refused = makeVersion({"0", "31", "abc"});
    EXPECT_EQ(refused.step, PaperDocument::Stopped);
    EXPECT_FALSE(refused.message.isEmpty());
    // The prompt repeats after 31 and then takes 7, with the blanks around it ignored, as the file
    // name below shows.
    EXPECT_EQ(makeVersion({"31", " 7 "}).step, PaperDocument::Written);
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("7_%1計算機概論.doc").arg(examid))));
    // Four calls were made but only the last wrote a paper, so there is one killed task.
    EXPECT_TRUE(environment->workstation().killedTasks().size() == 1)
        << "only a written paper ends the word processor";
}

TEST_P(PaperDocumentTest, FiftyItemsOfTwoPointsWithPicturesSumToOneHundred)
{
    const int examid = addExam(onDay(0));
    const int picture = addPicture(examid, 3, bitmap(Qt::red));
    QVector<ItemRow> items;
    // Every item scores 2. Items 0 and 1 share the stored picture, item 2 refers to a number that
    // was never added, and 0 marks an item without a picture.
    for (int i = 0; i < 50; ++i)
        items.append({"item", i, i, i, i, 2, i < 2 ? picture : (i == 2 ? 999999 : 0)});
    addItems(examid, items);
    select(examid);
    const PaperDocument::Result result = makeDefault();
    ASSERT_EQ(result.step, PaperDocument::Written) << result.message.toStdString();
    const DocxReadBack back = DocxReadBack::of(result.path);
    const DocxReadBack::Paragraph *heading = back.startingWith(QStringLiteral("選擇題試題: "));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text, QStringLiteral("選擇題試題: 配分 100.00 分"));
    // The total of 50 x 2 still comes out when one of the pictures cannot be fetched.
    EXPECT_TRUE(heading->runs.at(0).bold);
    // Two fetched item pictures at 200 x 150; the missing one is left out.
    EXPECT_EQ(back.inlineShapes, QVector<QSize>(2, QSize(200 * 9525, 150 * 9525)));
    // The item picture's file remains after the paper is written; removing it is left to
    // ManageLeaving.
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("60011.bmp"))));
    EXPECT_EQ(CM1->ChoiceScore, 100);
}

TEST_P(PaperDocumentTest, FillInOfAnotherSemesterKeepsItsBlanksAndExtraPicturesStopAtFifty)
{
    // The session is in 112-2; the exam was defined in 111-1.
    const int examid = addExam(onDay(0), {{"examyear", 111}, {"Semester", 1}, {"FillQuiz", 1}});
    // The question and its answers carry the exam's own year and semester, 111-1. The blanks can
    // only be found if the paper looks them up by those and not by the session's.
    insertRows("ExamFillItemProvider", {row({{"Examid", examid},
                                             {"ExamYear", 111},
                                             {"ExamSemester", 1},
                                             {"FillQuestion", "心臟有 (1) 個腔室"}})});
    insertRows("DSPExamFill", {row({{"examid", examid},
                                    {"ExamYear", 111},
                                    {"ExamSemester", 1},
                                    {"idseq", 1},
                                    {"FillAns", "四"},
                                    {"Score", 2.5}}),
                               row({{"examid", examid},
                                    {"ExamYear", 111},
                                    {"ExamSemester", 1},
                                    {"idseq", 2},
                                    {"FillAns", "二"},
                                    {"Score", 1.5}})});
    QList<int> fillPictures;
    // One picture more than the fifty that fill-in questions may show, so the last one must be
    // dropped.
    for (int i = 0; i < 51; ++i)
        fillPictures << addPicture(examid, 0, bitmap(Qt::green));
    const int choicePicture = addPicture(examid, 2, bitmap(Qt::blue));
    select(examid);
    const PaperDocument::Result result = makeDefault();
    ASSERT_EQ(result.step, PaperDocument::Written) << result.message.toStdString();
    const QStringList lines = DocxReadBack::of(result.path).texts();
    // The blanks score 2.5 and 1.5, which makes 4.00 in the heading and the single scores in the
    // line after it.
    EXPECT_TRUE(lines.contains(QStringLiteral("填充題試題: 配分計 4.00 分")));
    EXPECT_TRUE(lines.contains(QStringLiteral("第 1 題 [2.50 分] | 第 2 題 [1.50 分] | ")));
    EXPECT_TRUE(lines.contains(QStringLiteral("心臟有 (1) 個腔室")));
    EXPECT_TRUE(lines.contains(QStringLiteral("選擇題額外圖片")));
    EXPECT_TRUE(lines.contains(QStringLiteral("選擇題圖片: %1").arg(choicePicture)));
    // Index 49 is the fiftieth picture and the last one printed; index 50 must not appear.
    EXPECT_TRUE(lines.contains(QStringLiteral("填充題圖片 %1").arg(fillPictures.at(49))));
    EXPECT_FALSE(lines.contains(QStringLiteral("填充題圖片 %1").arg(fillPictures.at(50))));
    // Fifty fill-in pictures and the one extra choice picture.
    EXPECT_EQ(DocxReadBack::of(result.path).inlineShapes.size(), 51);
    // FillPicArray counts from 1 while the list counts from 0, so slot 50 holds the picture at
    // index 49.
    EXPECT_EQ(CM1->FillPicArray[1], fillPictures.at(0));
    EXPECT_EQ(CM1->FillPicArray[50], fillPictures.at(49));
    // The extra pictures' files are gone once the paper is written.
    EXPECT_FALSE(
        QFile::exists(QDir(folder()).filePath(QStringLiteral("6001%1.bmp").arg(fillPictures.at(0)))));
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(QStringLiteral("6001%1.bmp").arg(choicePicture))));
}

TEST_P(PaperDocumentTest, OddCourseNamesStayInsideTheWorkingFolder)
{
    const struct
    {
        const char *course;
        const char *fileCourse;
    } cases[] = {
        {"../解剖/學", ".._解剖_學"},
        {"a\\b", "a_b"},
        {"tab\there", "tab_here"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.course);
        // A fresh exam for each case, so no case can pass on a file left by an earlier one.
        const int examid = addExam(onDay(0), {{"coursename", c.course}});
        select(examid);
        const PaperDocument::Result result = makeDefault();
        ASSERT_EQ(result.step, PaperDocument::Written) << result.message.toStdString();
        // Compares the folder as well as the name, because a separator left in the name would move
        // the file elsewhere.
        EXPECT_EQ(QFileInfo(result.path).absolutePath(), QDir(folder()).absolutePath());
        EXPECT_EQ(QFileInfo(result.path).fileName(),
                  QStringLiteral("6001_%1%2.doc").arg(examid).arg(QString::fromUtf8(c.fileCourse)));
    }
}

TEST_P(PaperDocumentTest, WordVersionTwelveWritesRichText)
{
    const QString iniPath = QDir(folder()).filePath(QStringLiteral("rich.ini"));
    // The test changes its own copy of the settings, so the environment's file keeps its word
    // version.
    QFile::copy(environment->filePath(), iniPath);
    {
        // The inner block matters: QSettings writes the file at the latest when it is destroyed,
        // and that has to happen before Settings reads it below.
        QSettings ini(iniPath, QSettings::IniFormat);
        ini.setValue(QStringLiteral("workstation/wordVersion"), QStringLiteral("12.0"));
    }
    const Settings richText(iniPath);
    const int examid = addExam(onDay(0), {{"AnsQuiz", 1}});
    addItems(examid, {{"第一題", 1, 1, 1, 1}});
    addEssays(examid, 1, 10);
    select(examid);
    // The context is built by hand to bring in the changed settings; module and workstation are
    // those of the fixture.
    const PaperDocument::Result result =
        PaperDocument(UseCaseContext{*module, richText, environment->workstation()})
            .makeDefault([](const QString &) { return true; });
    ASSERT_EQ(result.step, PaperDocument::Written) << result.message.toStdString();
    QFile file(result.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file still gets a .doc name, so its first six bytes are what tells rich text from the
    // other format.
    EXPECT_TRUE(file.read(6).startsWith("{\\rtf1"));
    // unrtf writes the characters beyond ASCII as numeric entities of its HTML.
    QTemporaryDir pictures;
    QProcess unrtf;
    // unrtf puts extracted pictures into its working directory, so a temporary one keeps them out
    // of the source tree.
    unrtf.setWorkingDirectory(pictures.path());
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), result.path});
    ASSERT_TRUE(unrtf.waitForFinished(30000));
    QString text = QString::fromUtf8(unrtf.readAllStandardOutput());
    static const QRegularExpression entity(QStringLiteral("&#(\\d+);"));
    // Replaces one entity at a time and matches again, because each replacement shifts the
    // positions of the rest. For example, &#31532; becomes the single character U+7B2C.
    for (QRegularExpressionMatch m = entity.match(text); m.hasMatch(); m = entity.match(text))
        text.replace(m.capturedStart(), m.capturedLength(), QChar(char16_t(m.captured(1).toInt())));
    // Tags go after the entities, so that formatting changes inside a line do not split the text
    // searched for below.
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")))
        .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    EXPECT_TRUE(text.contains(QStringLiteral("選擇題試題: 配分 2.00 分"))) << text.toStdString();
    // simplified() folds runs of blanks into one, so the four blanks in the brackets appear as one
    // here.
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("( )1. 第一題(編號: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("1. 問答1 (配分 10 分)")));
}

XUMEXAM_ON_BOTH_BACKENDS(PaperDocumentTest);

} // namespace
