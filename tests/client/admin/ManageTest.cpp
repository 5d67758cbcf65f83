/*
 * Drives the exam management use cases against a test server and checks both what they return and
 * what the server then holds. Most tests add exams, call ManageActivation to load the listing into
 * CM1->CDSXumexamid, and run a use case that works from that listing. Tests that stop the server
 * do so last, since examField() reads from it. The two TEST cases near the middle check pure
 * functions and need no server.
 */
#include "AdminFixture.h"
#include "AnswerKeyListing.h"
#include "Attendance.h"
#include "BankCode.h"
#include "DayListing.h"
#include "DayPrintout.h"
#include "ExamTimeChange.h"
#include "ManageActivation.h"
#include "ManageLeaving.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class ManageTest : public AdminFixture
{
protected:
    // Walks the shared dataset itself, so the current record is past the last exam afterwards; a
    // test that needs a current exam has to position the dataset again.
    QList<int> listedIds()
    {
        QList<int> ids;
        ClientDataSet &exams = *CM1->CDSXumexamid;
        for (exams.first(); !exams.eof(); exams.next())
            ids << exams.integer(QStringLiteral("examid"));
        return ids;
    }
};

TEST_P(ManageTest, EachRoleListsItsExamsWithItsControls)
{
    // The exams sit on the edges of the role windows. This one is a minute before yesterday begins
    // and the one on day 6 starts a minute after the fifth day ends, so both stay out of the staff
    // listing, while 00:00 yesterday and 23:59 on day 5 are in it.
    const int beforeWindow = addExam(onDay(-2, 23, 59));
    const int yesterday = addExam(onDay(-1, 0, 0), {{"creatorid", 7001}});
    const int today = addExam(onDay(0));
    const int fiveAhead = addExam(onDay(5, 23, 59), {{"creatorid", 7001}});
    addExam(onDay(6, 0, 0));
    // Day -364 is 2023-02-02 and day -366 is 2023-01-31, one on each side of the administrator's
    // limit of 365 days before 2024-02-01.
    const int yearAgo = addExam(onDay(-364), {{"creatorid", 7001}});
    addExam(onDay(-366));

    const struct
    {
        int role;
        QList<int> listed;
        bool editing, timeChange, staffControls;
    } cases[] = {
        // The teacher's own, latest first; staff from yesterday to five days ahead; administrators
        // everything after 365 days ago, latest first.
        {2, {}, true, true, false},
        {4, {yesterday, today, fiveAhead}, false, false, true},
        {5, {}, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        CM1->UserRole = c.role;
        // A leftover picture number, planted so that the check below proves activation clears the
        // array.
        CM1->FillPicArray[3] = 9;
        const ManageActivation::Result result = ManageActivation(context()).activate();
        ASSERT_EQ(result.step, ManageActivation::Listed) << result.message.toStdString();
        EXPECT_EQ(result.permissions.editing, c.editing);
        EXPECT_EQ(result.permissions.timeChange, c.timeChange);
        EXPECT_EQ(result.permissions.staffControls, c.staffControls);
        EXPECT_EQ(CM1->FillPicArray[3], 0);
        // Only the staff case compares ids here; the empty lists of roles 2 and 5 are
        // placeholders, and those listings are checked after the loop.
        if (c.role == 4)
            EXPECT_EQ(listedIds(), c.listed);
    }
    CM1->UserRole = 2;
    ManageActivation(context()).activate();
    // Three of the seven exams belong to 7001, which leaves four for teacher 6001.
    EXPECT_EQ(listedIds().size(), 4);
    // The fifth exam added, the one on day 6, is the teacher's latest; the sum relies on ids being
    // handed out consecutively.
    EXPECT_EQ(listedIds().first(), beforeWindow + 4) << "latest first";
    CM1->UserRole = 5;
    ManageActivation(context()).activate();
    EXPECT_TRUE(listedIds().contains(yearAgo));
    // All seven exams but the one on day -366, whoever created them.
    EXPECT_EQ(listedIds().size(), 6);
}

TEST_P(ManageTest, TheBankCodeButtonIsTheConfiguredTeachersOnly)
{
    // The button needs both the configured account and the teacher role. The steps below change
    // one of the two at a time: another teacher first, then the same account as administrator.
    EXPECT_TRUE(ManageActivation(context()).activate().bankCodes);
    CM1->UserID = QStringLiteral("6002");
    EXPECT_FALSE(ManageActivation(context()).activate().bankCodes);
    CM1->UserID = QStringLiteral("6001");
    CM1->UserRole = 5;
    EXPECT_FALSE(ManageActivation(context()).activate().bankCodes);
}

TEST_P(ManageTest, AFailingListingIsTriedAgainAFewTimesThenReported)
{
    // Stopped before activation, so the listing cannot succeed on any try; the result must then
    // carry a message to show.
    server->stop();
    const ManageActivation::Result result = ManageActivation(context()).activate();
    EXPECT_EQ(result.step, ManageActivation::Failed);
    EXPECT_FALSE(result.message.isEmpty());
}

TEST_P(ManageTest, MovingAnExamToTodayOpensItAndToAnotherDayClosesIt)
{
    // Starts closed and three days ahead, so an open exam after the first change can only come
    // from that change.
    const int examid = addExam(onDay(3), {{"isopen", 0}});
    ManageActivation(context()).activate();
    const auto yes = [](const QString &) { return true; };

    QStringList asked;
    const auto record = [&asked](const QString &question) {
        asked << question;
        return true;
    };
    // The fixture's clock stands on 2024-02-01, so this date is today. change() takes no exam id;
    // the exam it moves is the one from the listing.
    ASSERT_EQ(ExamTimeChange(context()).change(QDate(2024, 2, 1), QTime(14, 30), record).step,
              ExamTimeChange::Changed);
    // Both questions must be put, in this order: first which exam, then the confirmation.
    EXPECT_EQ(asked,
              QStringList({QStringLiteral("要修改 [試卷編號 %1 計算機概論期中考] 的考試時間嗎?").arg(examid),
                           QStringLiteral("你確定要更改該科考試時間?")}));
    EXPECT_EQ(examField(examid, "isopen").toInt(), 1);
    EXPECT_EQ(examField(examid, "examdate").toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(14, 30)));

    ASSERT_EQ(ExamTimeChange(context()).change(QDate(2024, 2, 2), QTime(8, 0), yes).step,
              ExamTimeChange::Changed);
    EXPECT_EQ(examField(examid, "isopen").toInt(), 0);

    // A No at either question changes nothing.
    int questions = 0;
    // Says yes to the first question and no to the second, because the counter is 1 only on the
    // first call.
    const auto noAtSecond = [&questions](const QString &) { return ++questions == 1; };
    // The date is today again, so a change that slipped through would open the exam; isopen still
    // being 0 shows that nothing was written.
    EXPECT_EQ(ExamTimeChange(context()).change(QDate(2024, 2, 1), QTime(10, 0), noAtSecond).step,
              ExamTimeChange::Stopped);
    EXPECT_EQ(examField(examid, "isopen").toInt(), 0);

    server->stop();
    const ExamTimeChange::Result failed =
        ExamTimeChange(context()).change(QDate(2024, 2, 1), QTime(10, 0), yes);
    EXPECT_EQ(failed.step, ExamTimeChange::Failed);
    EXPECT_EQ(failed.message, QStringLiteral("時間更改失敗!"));
}

TEST_P(ManageTest, TheDaysExamsAreListedWithTheirItemCountsAndPrintedTenToAPage)
{
    // Eleven exams from 08:00 to 08:10 on 2024-02-03, one more than fits a printed page. The exam
    // added after them, on the next day, must not appear.
    QVector<int> ids;
    for (int i = 0; i < 11; ++i)
        ids << addExam(onDay(2, 8, i), {{"teacher", QStringLiteral("李老師")}});
    addExam(onDay(3));
    // Two choice items, one fill-in answer and two essays, all for the first exam; its block below
    // must show the counts 2, 1 and 2.
    addItems(ids.first(), {{"q1", 1, 2, 3, 4}, {"q2", 2, 1, 3, 4}});
    insertRows("DSPExamFill", {row({{"examid", ids.first()}, {"idseq", 1}, {"FillAns", "肝"}})});
    insertRows("ExamAnsProvider", {row({{"examid", ids.first()}, {"idseq", 1}, {"AnsQuiz", "why"}}),
                                   row({{"examid", ids.first()}, {"idseq", 2}, {"AnsQuiz", "how"}})});

    const DayListing::Result listed = DayListing(context()).listDay(QDate(2024, 2, 3));
    ASSERT_EQ(listed.step, DayListing::Listed) << listed.message.toStdString();
    EXPECT_EQ(CM1->CDSXumexamid->recordCount(), 11) << "the grid holds the day's exams";
    const QString rule(44, QLatin1Char('-'));
    // The title and the whole block of the first exam: a rule, twelve detail lines and a closing
    // rule.
    const QStringList first = listed.lines.mid(0, 15);
    EXPECT_EQ(first,
              QStringList({QStringLiteral("2024/02/03 澄嵐大學電腦測驗各科試題資訊"), rule,
                           QStringLiteral("1. 試卷編號: %1").arg(ids.first()), "學年: 112", "學期: 2",
                           "命題老師: 李老師", "考試科目: 計算機概論", "考試日期: 2024/02/03 08:00:00",
                           "考試時間: 50", QStringLiteral("試卷解碼: %1").arg(examidkeyOf(ids.first())),
                           "電腦教室:  ", "選擇題: 2 題", "填充題: 1 題", "問答題: 2 題", rule}));
    // One title line and 14 lines for each of 11 exams, 155 in all.
    EXPECT_EQ(listed.lines.size(), 1 + 11 * 14);
    // A day without exams gives no lines at all, not even the title.
    EXPECT_TRUE(DayListing(context()).listDay(QDate(2024, 2, 10)).lines.isEmpty());

    const QVector<DayPrintout::Page> pages = DayPrintout::layout(QStringLiteral("title"), listed.exams);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].first().text, QStringLiteral("title"));
    EXPECT_EQ(pages[0].first().pointSize, 14);
    // The tenth exam's block ends at y = 200 * 30 + 500; the eleventh starts a page of its own.
    EXPECT_EQ(pages[0].last().at, QPoint(100, 6500));
    // The title is repeated on the second page, followed by the 13 texts of the eleventh exam.
    EXPECT_EQ(pages[1].size(), 1 + 13);
    EXPECT_EQ(pages[1][1].text, QStringLiteral("11. 試卷編號: %1").arg(ids.last()));
    EXPECT_EQ(pages[1][1].at, QPoint(100, 600));
    // One row of 200 below the exam's heading and indented by 80.
    EXPECT_EQ(pages[1][6].at, QPoint(180, 800));

    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("day.pdf")));
    // The PDF is read back as text to prove that the page break survives printing: the tenth exam
    // ends up on page one and the eleventh on page two.
    ASSERT_TRUE(DayPrintout::print(printer, pages));
    const QStringList printed = pdfPages(printer.outputFileName());
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].contains(QStringLiteral("10. 試卷編號: %1").arg(ids[9])));
    EXPECT_TRUE(printed[1].contains(QStringLiteral("11. 試卷編號: %1").arg(ids.last())));
    EXPECT_FALSE(printed[1].contains(QStringLiteral("10. 試卷編號")));
}

class AttendanceTest : public AdminFixture
{
protected:
    // Enrols students 4100001 onwards and gives the first `entered` of them a log row, student i
    // at 09:0i and so on. examid must be set before the call, since the log rows carry it, and
    // entered must stay below 60 because i is used as the minute. It ends by activating, so the
    // listing is loaded when Attendance runs.
    void enrol(int students, int entered)
    {
        QVector<QVariantMap> users, enrolled, logs;
        for (int i = 1; i <= students; ++i) {
            const QString id = QString::number(4100000 + i);
            users << row({{"userid", id},
                          {"username", QStringLiteral("學生%1").arg(i)},
                          {"usertype", "1"},
                          {"depname", "醫學系"},
                          {"email", QStringLiteral("s%1@example.edu").arg(i)}});
            enrolled << row({{"syear", "112"}, {"sem", "2"}, {"seqno", "1001"}, {"userid", id}});
            if (i <= entered)
                logs << row(
                    {{"Examid", examid}, {"Userid", id.toInt()}, {"logdate", onDay(0, 9, i)}, {"logkey", i}});
        }
        insertRows("ExamUserProvider", users);
        insertRows("ExamCourseUserProvider", enrolled);
        // With entered at 0 there are no log rows to send.
        if (!logs.isEmpty())
            insertRows("DSPExamLog", logs);
        ManageActivation(context()).activate();
    }

    int examid = 0;
};

TEST_P(AttendanceTest, TheCountsAndLinesOfWhoEntered)
{
    examid = addExam(onDay(0));
    enrol(30, 28);
    const Attendance::Result result = Attendance(context()).list();
    ASSERT_EQ(result.step, Attendance::Listed) << result.message.toStdString();
    EXPECT_EQ(result.lines.mid(0, 3),
              QStringList({"應考: 30\t登入紀錄: 28\t到考: 28", "多次登入紀錄: 2\t缺考: 2",
                           "學號\t姓名(系所)\t出席\t登入考試時間"}));
    // Three heading lines and one line for each of the 30 students, those without an entry
    // included.
    ASSERT_EQ(result.lines.size(), 33);
    // Student 1 entered at 09:01. Student 30 lies beyond the 28 who entered, so the last line
    // shows the absence mark and a filler in place of the time.
    EXPECT_EQ(result.lines[3], QStringLiteral("   4100001\t學生1(醫學系)\t √ \t2024/02/01 09:01:00"));
    EXPECT_EQ(result.lines[32], QStringLiteral("   4100030\t學生30(醫學系)\t X \tXXXX-XX-XX-XX-XX-XX "));
    EXPECT_TRUE(result.message.isEmpty());

    // The lookup goes by student number and ignores blanks around it; a name finds nothing.
    EXPECT_EQ(Attendance(context()).studentDetails(QStringLiteral(" 4100002 ")),
              QStringLiteral("考生姓名: 學生2 | 系所: 醫學系\r\nEmail: s2@example.edu"));
    EXPECT_TRUE(Attendance(context()).studentDetails(QStringLiteral("學生2")).isEmpty());
}

TEST_P(AttendanceTest, WithoutEntriesTheEnrolmentIsListed)
{
    examid = addExam(onDay(0));
    enrol(2, 0);
    const Attendance::Result result = Attendance(context()).list();
    EXPECT_EQ(result.step, Attendance::NoEntries);
    EXPECT_EQ(result.message, QStringLiteral("該科目前尚無參加考試學生! \r\n該科修課人數如下:"));
    // The number is right-aligned in 18 columns, so seven digits get 11 blanks in front.
    EXPECT_EQ(result.lines, QStringList({"該科修課人數: 2", QStringLiteral("%1\t學生1").arg("4100001", 18),
                                         QStringLiteral("%1\t學生2").arg("4100002", 18)}));
}

TEST(AttendanceCounts, LogRowsOfOthersCountAsExtraEntries)
{
    // Only the first student has an entry time, which gives one present and one absent. Three log
    // rows against two enrolled students give one extra.
    const QVector<Attendance::Student> enrolled{{"1", "a()", "a", QDateTime(QDate(2024, 2, 1), QTime(9, 0))},
                                                {"2", "b()", "b", {}}};
    const Attendance::Counts counts = Attendance::counts(enrolled, 3);
    EXPECT_EQ(counts.enrolled, 2);
    EXPECT_EQ(counts.present, 1);
    EXPECT_EQ(counts.extraLogs, 1);
    EXPECT_EQ(counts.absent, 1);
}

TEST(AnswerKeyLines, FiveToALineAndTheLastLineEvenWhenEmpty)
{
    // A new line starts after every fifth key, and the line being filled is output even when
    // nothing was added to it. So five keys end with an empty line, six put the last key there,
    // and no keys give the heading and one empty line.
    const struct
    {
        QStringList keys;
        QStringList lines;
    } cases[] = {
        {{}, {"選擇題答案", ""}},
        {{"A", "B", "C"}, {"選擇題答案", "1. A  2. B  3. C  "}},
        {{"A", "B", "C", "D", "A"}, {"選擇題答案", "1. A  2. B  3. C  4. D  5. A  ", ""}},
        {{"A", "B", "C", "D", "A", "B"}, {"選擇題答案", "1. A  2. B  3. C  4. D  5. A  ", "6. B  "}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AnswerKeyListing::keyLines(QStringLiteral("選擇題答案"), c.keys), c.lines) << c.keys.size();
}

TEST_P(ManageTest, TheAnswerKeyListsChoiceKeysThenFillInKeys)
{
    const int examid = addExam(onDay(0), {{"FillQuiz", 1}});
    addItems(examid, {{"q1", 1, 2, 3, 4}, {"q2", 2, 1, 3, 4}});
    // Inserted in reverse, so the expected order of the fill-in keys can only come from idseq.
    insertRows("DSPExamFill", {row({{"examid", examid}, {"idseq", 2}, {"FillAns", "腎"}}),
                               row({{"examid", examid}, {"idseq", 1}, {"FillAns", "肝"}})});
    ManageActivation(context()).activate();
    QStringList asked;
    const QStringList lines = AnswerKeyListing(context()).list([&asked](const QString &question) {
        asked << question;
        return true;
    });
    EXPECT_EQ(asked, QStringList{QStringLiteral("欲檢視答案之試卷編號為: %1 嗎?").arg(examid)});
    EXPECT_EQ(lines, QStringList({"選擇題答案", "1. A  2. A  ", "", "填充題答案", "1. 肝  2. 腎  "}));
    // A No to the question yields an empty list, without headings.
    EXPECT_TRUE(AnswerKeyListing(context()).list([](const QString &) { return false; }).isEmpty());
}

TEST_P(ManageTest, TheBankCodeIsOneSixDigitCodeForEveryListedExam)
{
    const int first = addExam(onDay(0));
    const int second = addExam(onDay(1));
    ManageActivation(context()).activate();
    const BankCode::Result issued = BankCode(context()).issue();
    ASSERT_EQ(issued.step, BankCode::Issued) << issued.message.toStdString();
    EXPECT_EQ(QString::number(issued.code).size(), 6);
    // The same code must be stored with both exams, not one drawn for each.
    EXPECT_EQ(examField(first, "ExamComKey").toInt(), issued.code);
    EXPECT_EQ(examField(second, "ExamComKey").toInt(), issued.code);

    // Another account is refused even though the listing is still loaded.
    CM1->UserID = QStringLiteral("6002");
    EXPECT_EQ(BankCode(context()).issue().step, BankCode::Refused);
    // The draw is random, so many samples are checked against the limits of the range; the ASSERT
    // stops at the first one outside it.
    for (int i = 0; i < 2000; ++i) {
        const int code = BankCode::draw();
        ASSERT_GE(code, 100000);
        ASSERT_LE(code, 999998);
    }
}

TEST_P(ManageTest, LeavingSendsPendingEditsAndRemovesOnlyTheTemporaryPictures)
{
    const int examid = addExam(onDay(0));
    ManageActivation(context()).activate();
    // Set after activation, which clears picture numbers left in FillPicArray. The highest index
    // used, 50, shows that leaving looks through to the end of the array.
    CM1->FillPicArray[1] = 31;
    CM1->AnsPicArray[50] = 32;
    const QDir folder(environment->folder());
    // The files to remove are named after user 6001: 60011.bmp, and 6001 followed by a number held
    // in the arrays, here 31 and 32. 600133.bmp has the prefix but its 33 is in neither array, and
    // 31.bmp lacks the prefix, so both must stay.
    for (const char *name : {"60011.bmp", "600131.bmp", "600132.bmp", "600133.bmp", "31.bmp"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ClientDataSet &exams = *CM1->CDSXumexamid;
    exams.edit();
    exams.setValue(QStringLiteral("examtime"), 75);
    // post() leaves the edit in the client dataset; the value read from the server after leave()
    // shows that leaving sent it.
    exams.post();

    EXPECT_TRUE(ManageLeaving(context()).leave().isEmpty());
    EXPECT_EQ(examField(examid, "examtime").toInt(), 75);
    EXPECT_FALSE(exams.isActive());
    QStringList left = folder.entryList({QStringLiteral("*.bmp")}, QDir::Files);
    left.sort();
    EXPECT_EQ(left, QStringList({"31.bmp", "600133.bmp"}));
}

// A TEST_P suite runs only where it is instantiated, so a further parameterised suite needs a line
// of its own here.
XUMEXAM_ON_BOTH_BACKENDS(ManageTest);
XUMEXAM_ON_BOTH_BACKENDS(AttendanceTest);

} // namespace
