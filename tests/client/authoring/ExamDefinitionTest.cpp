/*
 * Checks how a teacher's exams are defined, listed, viewed and totalled. An ExamSetting passes a
 * chain of checks, then a confirming question, and is then inserted with the workstation's tick
 * count in Teacherid as a stamp. The new row is found again by that stamp and its creator, after
 * which Teacherid gets the user's number. Main-course and custom exams take separate paths through
 * the checks but share the reading back. Results reach the other authoring classes through CM1,
 * which holds the current exam, its data sets and the part scores.
 */
#include "ExamDefinition.h"
#include "AuthoringFixture.h"
#include "workstation/FakeWorkstation.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

class ExamDefinitionTest : public AuthoringFixture
{
protected:
    // A setting that passes the checks of a main-course exam. In the yes/no fields 0 is a chosen
    // "否", while -1 means nothing was chosen. Slot 0 is stored as 8:00 and duration 9 as 120
    // minutes.
    static ExamSetting complete()
    {
        ExamSetting s;
        s.courseSerial = QStringLiteral("1001");
        s.courseName = QStringLiteral("解剖學");
        s.examType = QStringLiteral("期中考");
        s.date = QDate(2024, 5, 2);
        s.slotIndex = 0;
        s.durationIndex = 9;
        s.choiceQuiz = s.fillQuiz = s.ansQuiz = 0;
        s.email = 1;
        s.examCheck = 0;
        return s;
    }
    // The same for a custom exam, which brings its own year and semester; the date has to agree
    // with both. The serial is empty, so one is generated, and the blanks around the name are
    // trimmed. Slot 26 is stored as 21:00 and duration 15 as 180 minutes.
    static ExamSetting customComplete()
    {
        ExamSetting s = complete();
        s.courseSerial.clear();
        s.courseName = QStringLiteral(" 專題討論 ");
        s.date = QDate(2025, 2, 3);
        s.year = 113;
        s.semester = 2;
        s.slotIndex = 26;
        s.durationIndex = 15;
        return s;
    }
    // Counts the exams of all teachers on the server, so it shows whether anything was written.
    int examCount()
    {
        return int(serverColumn("XumexamidProvider", "Select * from XumExamid", "examid").size());
    }
    // Reads one field of one exam from the server. If there is no such row, the result is an
    // invalid QVariant, which converts to 0 or an empty text.
    QVariant stored(int examid, const char *field)
    {
        return serverColumn("XumexamidProvider", "Select * from XumExamid where examid = :Q1", field,
                            {{"Q1", examid}})
            .value(0);
    }
};

TEST_P(ExamDefinitionTest, ATeachersCoursesFillTheListsAndWithoutCoursesTheyStayEmpty)
{
    ExamDefinition definition(context());
    QString failure;
    ExamDefinition::Courses none = definition.readCourses(&failure);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(none.serials.isEmpty());
    // Year and semester are filled in even when the teacher has no courses.
    EXPECT_EQ(none.year, 112);
    EXPECT_EQ(none.semester, 2);
    // No course to choose: the main-course exam stops at its first check.
    ExamSetting withoutCourse = complete();
    withoutCourse.courseName.clear();
    EXPECT_EQ(ExamDefinition::missingSetting(withoutCourse), QStringLiteral("請選擇科目!"));
    // The exam is refused by the same check, with the same message, that missingSetting() reports.
    EXPECT_EQ(definition.createMainExam(withoutCourse, yes).message, QStringLiteral("請選擇科目!"));
    // A custom exam needs no course.
    EXPECT_EQ(definition.createCustomExam(customComplete(), yes).step, ExamDefinition::Done);

    addCourse("1001", "解剖學");
    addCourse("1002", "生理學");
    // A course of another teacher must not appear in the lists.
    addCourse("9009", "他人課程", "2100002");
    const ExamDefinition::Courses mine = definition.readCourses(&failure);
    EXPECT_EQ(mine.serials, QStringList({"1001", "1002"}));
    EXPECT_EQ(mine.names, QStringList({"解剖學", "生理學"}));
}

TEST_P(ExamDefinitionTest, AMainCourseExamIsStoredWithItsChoicesAndFoundAgainByItsStamp)
{
    // Fixes the stamp the insert will use. It differs from the user's number, so the check of
    // Teacherid below shows that the stamp was replaced.
    environment->workstation().setTickCount(777001);
    ExamDefinition definition(context());
    QStringList asked;
    const ExamDefinition::Created created = definition.createMainExam(complete(), [&](const QString &q) {
        asked << q;
        return true;
    });
    ASSERT_EQ(created.step, ExamDefinition::Done) << created.message.toStdString();
    EXPECT_EQ(asked, QStringList{"新試卷各項設定皆已確定完成嗎?"});
    EXPECT_EQ(created.message, QStringLiteral("可以對試卷資料編輯!"));
    EXPECT_EQ(CM1->Examid, created.examid);
    EXPECT_EQ(CM1->CDSXumexamid->recordCount(), 1) << "the list holds only the new exam";

    const int id = created.examid;
    // Date and slot are stored together as one point in time.
    EXPECT_EQ(stored(id, "examdate").toDateTime(), QDateTime(QDate(2024, 5, 2), QTime(8, 0)));
    EXPECT_EQ(stored(id, "examtime").toInt(), 120);
    EXPECT_EQ(stored(id, "Teacherid").toInt(), 2100001) << "the stamp gives way to the user";
    EXPECT_EQ(stored(id, "creatorid").toInt(), 2100001);
    EXPECT_EQ(stored(id, "examyear").toInt(), 112);
    EXPECT_EQ(stored(id, "Semester").toInt(), 2);
    // Tells the two kinds apart: a main-course exam has 1 here, a custom one 0.
    EXPECT_EQ(stored(id, "ExamInf").toInt(), 1);
    EXPECT_EQ(stored(id, "isopen").toInt(), 0);
    // All three kinds "否" is a valid exam.
    EXPECT_EQ(
        stored(id, "ChoiceQuiz").toInt() + stored(id, "FillQuiz").toInt() + stored(id, "AnsQuiz").toInt(), 0);
    EXPECT_EQ(stored(id, "email").toInt(), 1);
    const int key = stored(id, "Examidkey").toInt();
    // The key has six digits and varies, so the range is checked and not a value.
    EXPECT_GE(key, 100000);
    EXPECT_LE(key, 999998);
}

TEST_P(ExamDefinitionTest, ACustomExamTakesItsOwnYearSemesterAndTypedCourse)
{
    ExamDefinition definition(context());
    const ExamDefinition::Created created = definition.createCustomExam(customComplete(), yes);
    ASSERT_EQ(created.step, ExamDefinition::Done) << created.message.toStdString();
    EXPECT_EQ(created.message, QStringLiteral("可以對自訂試卷資料編輯!"));
    const int id = created.examid;
    EXPECT_EQ(stored(id, "coursename").toString(), QStringLiteral("專題討論"));
    // Year and semester come from the setting, not from the 112 and 2 that readCourses() reports.
    EXPECT_EQ(stored(id, "examyear").toInt(), 113);
    EXPECT_EQ(stored(id, "Semester").toInt(), 2);
    EXPECT_EQ(stored(id, "examdate").toDateTime(), QDateTime(QDate(2025, 2, 3), QTime(21, 0)));
    EXPECT_EQ(stored(id, "examtime").toInt(), 180);
    EXPECT_EQ(stored(id, "ExamInf").toInt(), 0);
    // With no serial given, one between 10000 and 19999 is generated.
    const int serial = stored(id, "CourseID").toString().toInt();
    EXPECT_GE(serial, 10000);
    EXPECT_LE(serial, 19999);

    // A serial that was given is stored as it is, without a generated one taking its place.
    ExamSetting prepared = customComplete();
    prepared.courseSerial = QStringLiteral("5551212");
    const int second = definition.createCustomExam(prepared, yes).examid;
    EXPECT_EQ(stored(second, "CourseID").toString(), QStringLiteral("5551212"));
}

TEST_P(ExamDefinitionTest, EveryCheckStopsWithItsMessageAndWritesNothing)
{
    const struct
    {
        bool custom;
        // Spoils a complete setting, so the message belongs to that change. With the three kinds
        // at -1 the message asks for an exam format; with one at -1 it names that kind. The date
        // in February 2025 fits year 113 and semester 2, so year 114 or semester 1 is refused.
        std::function<void(ExamSetting &)> change;
        const char *message;
    } cases[] = {
        {false, [](ExamSetting &s) { s.examType.clear(); }, "請選擇類型!"},
        {false, [](ExamSetting &s) { s.slotIndex = -1; }, "請選擇時段!"},
        {false, [](ExamSetting &s) { s.durationIndex = -1; }, "請選擇考試時間!"},
        {false, [](ExamSetting &s) { s.choiceQuiz = s.fillQuiz = s.ansQuiz = -1; },
         "至少需要選擇一個考試格式!"},
        {false, [](ExamSetting &s) { s.choiceQuiz = -1; }, "請設定是否考選擇題!"},
        {false, [](ExamSetting &s) { s.fillQuiz = -1; }, "請設定是否考填充題!"},
        {false, [](ExamSetting &s) { s.ansQuiz = -1; }, "請設定是否考問答題!"},
        {false, [](ExamSetting &s) { s.email = -1; }, "請設定是否Email答題結果給考生!"},
        {false, [](ExamSetting &s) { s.examCheck = -1; }, "請設定是否給考生核對答題結果!"},
        {false, [](ExamSetting &s) { s.courseName = QString(51, QChar(0x5B57)); },
         "「科目名稱」最多 50 字，目前 51 字!"},
        {true, [](ExamSetting &s) { s.semester = -1; }, "請設定學年、期資訊!"},
        {true, [](ExamSetting &s) { s.year = 114; }, "日期設定不符試卷學年資料"},
        {true, [](ExamSetting &s) { s.semester = 1; }, "日期設定不符試卷學期資料"},
        {true, [](ExamSetting &s) { s.courseName = QStringLiteral("  "); }, "請填入科目名稱!"},
        {true, [](ExamSetting &s) { s.examType.clear(); }, "請設定考試類型!"},
        {true, [](ExamSetting &s) { s.slotIndex = -1; }, "請選擇時段!"},
        {true, [](ExamSetting &s) { s.email = -1; }, "請設定是否Email答題結果給考生!"},
    };
    ExamDefinition definition(context());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh copy for each case, so no change carries over to the next.
        ExamSetting setting = c.custom ? customComplete() : complete();
        c.change(setting);
        // The confirming question comes after the checks, so a refused setting must not reach it.
        const auto refuse = [](const QString &) {
            ADD_FAILURE() << "asked although a check failed";
            return false;
        };
        const ExamDefinition::Created created = c.custom ? definition.createCustomExam(setting, refuse)
                                                         : definition.createMainExam(setting, refuse);
        EXPECT_EQ(created.step, ExamDefinition::Refused);
        EXPECT_EQ(created.message, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(definition.createMainExam(complete(), no).step, ExamDefinition::Declined);
    // Covers the refused cases above and the declined exam: none left a row behind.
    EXPECT_EQ(examCount(), 0);
}

TEST_P(ExamDefinitionTest, AReadBackFindingTwoRowsSaysSoForBothKinds)
{
    // A row of this teacher already carries the stamp the next insert will use.
    environment->workstation().setTickCount(4242);
    // With this row there, reading back by stamp and creator finds two rows and can't tell which
    // is the new one, so an error is reported instead of opening either.
    addExam(2100001, {{"Teacherid", 4242}});
    // Another teacher's row of the same stamp is never taken for ours.
    addExam(2100002, {{"Teacherid", 5353}});
    ExamDefinition definition(context());
    EXPECT_EQ(definition.createMainExam(complete(), yes).message, QStringLiteral("存檔有誤，請重新操作!"));
    EXPECT_EQ(definition.createCustomExam(customComplete(), yes).message,
              QStringLiteral("存檔有誤，請重新操作!"));

    // The row with this stamp belongs to the other teacher. Reading back compares the creator as
    // well, so a single row is found and the exam is accepted.
    environment->workstation().setTickCount(5353);
    EXPECT_EQ(definition.createMainExam(complete(), yes).step, ExamDefinition::Done);
}

TEST_P(ExamDefinitionTest, MyExamsAreListedNewestFirstAndSortedOnRequest)
{
    // Added first but with the later exam date, so the order of creation and the order by date
    // differ.
    const int older =
        addExam(2100001, {{"coursename", "生理學"}, {"examdate", QDateTime(QDate(2024, 4, 1), QTime(9, 0))}});
    const int newer =
        addExam(2100001, {{"coursename", "解剖學"}, {"examdate", QDateTime(QDate(2024, 3, 1), QTime(9, 0))}});
    // Belongs to another teacher and must not be counted in the 2 below.
    addExam(2100002);
    ExamDefinition definition(context());
    QString failure;
    ASSERT_EQ(definition.listMyExams(&failure), 2) << failure.toStdString();
    ClientDataSet &exams = *CM1->CDSXumexamid;
    // Newest means added last: this exam comes first although its date is the earlier one.
    EXPECT_EQ(exams.integer(QStringLiteral("examid")), newer);
    // The argument picks the column: 0 sorts by date, 2 by course name. The test moves to the
    // first row itself before reading it.
    ASSERT_TRUE(definition.sortExams(0));
    exams.first();
    EXPECT_EQ(exams.integer(QStringLiteral("examid")), newer) << "by date";
    ASSERT_TRUE(definition.sortExams(2));
    exams.first();
    EXPECT_EQ(exams.integer(QStringLiteral("examid")), older) << "by course: 生 before 解";
    exams.close();
    // Sorting needs the list to be open and reports false otherwise.
    EXPECT_FALSE(definition.sortExams(0));
}

TEST_P(ExamDefinitionTest, ThePaperViewShowsOnlyTheCreatorsPaper)
{
    const int examid = addExam(2100002, {{"coursename", "藥理學"}});
    addStoredItems(examid, 2, 2100002);
    // Together with the stored items this gives the paper one part of each kind: choice, essay and
    // fill-in.
    insertRows("ExamAnsProvider", {row({{"examid", examid}, {"idseq", 1}, {"AnsQuiz", "說明藥物動力學"}})});
    insertRows("DSPExamFill", {row({{"examid", examid}, {"idseq", 1}, {"FillAns", "肝臟"}})});
    ExamDefinition definition(context());
    QString failure;
    // The staff number works as the key to the paper: if it isn't the creator's, the view is
    // empty.
    EXPECT_EQ(definition.otherTeachersPaper(examid, 2100001, &failure), QString())
        << "the wrong staff number";
    const QString view = definition.otherTeachersPaper(examid, 2100002, &failure);
    EXPECT_TRUE(view.contains(QStringLiteral("選擇題共有: 2 題"))) << view.toStdString();
    EXPECT_TRUE(view.contains(QStringLiteral("試卷科目:  藥理學")));
    EXPECT_TRUE(view.contains(QStringLiteral("1. 肝臟")));
    // The essay part closes the view.
    EXPECT_TRUE(view.endsWith(QStringLiteral("1. 說明藥物動力學")));

    // My own paper, its items sorted by question so that duplicates stand together.
    const int mine = addExam();
    // Two equal questions with another between them, so the unsorted and the sorted view differ.
    insertRows("ExamitemProvider", {row({{"examid", mine}, {"question", "B題"}, {"Creatorid", 2100001}}),
                                    row({{"examid", mine}, {"question", "A題"}, {"Creatorid", 2100001}}),
                                    row({{"examid", mine}, {"question", "B題"}, {"Creatorid", 2100001}})});
    // Listing makes the exam current, which currentPaperView() relies on. The count is 1 because
    // the other teacher's paper isn't listed.
    ASSERT_EQ(definition.listMyExams(&failure), 1);
    // Keeps just the question lines of the view, in their order.
    const auto questions = [](const QString &text) {
        QStringList found;
        for (const QString &line : text.split('\n'))
            if (line.startsWith(QStringLiteral("題目 ")))
                found << line;
        return found;
    };
    // Without a sort field the items stay in the order they were added.
    EXPECT_EQ(questions(definition.currentPaperView({}, &failure)),
              QStringList({"題目 B題", "題目 A題", "題目 B題"}));
    EXPECT_EQ(questions(definition.currentPaperView(QStringLiteral("Question"), &failure)),
              QStringList({"題目 A題", "題目 B題", "題目 B題"}));
}

TEST_P(ExamDefinitionTest, ScoresAreListedByCandidate)
{
    const int examid = addExam();
    ExamDefinition definition(context());
    // An empty exam number and an exam without scores give different messages.
    EXPECT_EQ(definition.scores(QString()).message, QStringLiteral("請選擇欲查詢的試卷!"));
    EXPECT_EQ(definition.scores(QString::number(examid)).message, QStringLiteral("尚無考生成績!"));
    // The candidate with the higher number is inserted first, so the listing has to sort. The
    // second row has no part scores at all.
    insertRows("ExamScoreProvider",
               {row({{"Examid", examid},
                     {"Userid", "4100002"},
                     {"UserName", "李美華"},
                     {"score", 50.0},
                     {"FScore", 10.0},
                     {"QScore", 5.0},
                     {"TScore", 65.0}}),
                row({{"Examid", examid}, {"Userid", "4100001"}, {"UserName", "王小明"}, {"score", 60.0}})});
    const ExamDefinition::Scores listed = definition.scores(QString::number(examid));
    EXPECT_EQ(listed.message, QStringLiteral("共有 2 筆成績資料!"));
    const QStringList lines = listed.listing.split('\n');
    // A heading line and one line for each of the two candidates.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(1), QStringLiteral("4100001\t王小明\t60\t"))
        << "the empty part scores trimmed as a whole";
    EXPECT_EQ(lines.at(2), QStringLiteral("4100002\t李美華\t50\t10\t5\t65"));
}

TEST_P(ExamDefinitionTest, TotalsTakeTheChoicePointsFromTheOpenItems)
{
    const int examid = addExam();
    addStaged(examid, 3);
    ExamDefinition definition(context());
    // No staged items are open yet, so there are no choice points to add up.
    EXPECT_EQ(definition.totals(true, false, false).message, QStringLiteral("請先檢視選擇題配分是否正確!"));
    // Stale values, which the call has to replace: the choice points are summed again from the
    // open items, and the fill-in points are dropped because that part is switched off.
    CM1->ScoreC = 1;
    CM1->ScoreF = 9;
    CM1->Examid = examid;
    QString failure;
    CM1->CDSTempExam->setCommandText(QStringLiteral("Select * from TempExam where examid = :Q1"));
    CM1->CDSTempExam->setParam(QStringLiteral("Q1"), examid);
    ASSERT_TRUE(CM1->CDSTempExam->open());
    const ExamDefinition::Totals totals = definition.totals(true, false, false);
    // Three staged items of 4 points make 12, which is also the total since the other two parts
    // are off.
    EXPECT_EQ(totals.lines, QStringList({"總分: 12.00", "選擇題: 12.00", "填充題: 0.00", "問答題: 0.00"}));
    // The part that is off is set to zero in CM1 too, not just in the lines shown.
    EXPECT_EQ(CM1->ScoreF, 0);
}

XUMEXAM_ON_BOTH_BACKENDS(ExamDefinitionTest);

} // namespace
