/*
 * Starts the server and client module for tests of the authoring pages, puts a teacher in CM1 and
 * seeds courses, exams, staged items and stored items. The seeding helpers hand rows to named
 * server providers, and the reading helpers query the server again, so a test compares what was
 * stored and not what a client dataset shows. addExam returns the id that the item helpers and
 * openExam take, so it comes first. Year 112, semester 2 and user 2100001 are the defaults
 * throughout, which makes a seeded row belong to the signed-in teacher unless a test says
 * otherwise.
 */
#pragma once

#include "ClientModuleUnit1.h"
#include "dialogs/FormTestDialogs.h"
#include "ModuleFixture.h"
#include "TestRows.h"

#include <QApplication>

namespace xumexam::test {

// Teacher 2100001 林志明 logged in on a fresh server (clock 2024-02-01 09:00, academic year 112,
// semester 2), with scripted boxes that fail the test on any box nobody expected.
class AuthoringFixture : public ModuleFixture
{
protected:
    // A fixture that needs server arguments or settings overrides this and calls startAuthoring
    // itself, as BankFixture does, so that the module is started once.
    void SetUp() override { startAuthoring({}); }

    void startAuthoring(const QStringList &serverArguments, const QVariantMap &settings = {})
    {
        startModule(serverArguments, settings);
        // GoogleTest's skip and fatal failure only leave the function they occur in, so both have
        // to be checked here before CM1 is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The user is written straight into CM1. The id equals the default creator of addExam,
        // addStaged and addStoredItems, and the year and semester below equal those of the seeded
        // rows; change them together.
        CM1->UserID = QStringLiteral("2100001");
        CM1->UserName = QStringLiteral("林志明");
        CM1->UserRole = 2;
        CM1->ExamYear = 112;
        CM1->ExamSemester = 2;
        dialogs = std::make_unique<FormTestDialogs>();
    }

    // Takes things down in the reverse order of startAuthoring: the scripted boxes go before the
    // module. After a skipped start the pointer is still null and reset does nothing.
    void TearDown() override
    {
        dialogs.reset();
        ModuleFixture::TearDown();
    }

    // Ready answers for a callback that gets the question's text and returns the user's choice;
    // neither looks at the text.
    static bool yes(const QString &) { return true; }
    static bool no(const QString &) { return false; }

    // Year and semester are fixed to the teacher's, so a course of another semester needs its own
    // insertRows. The name is decoded as UTF-8 because it arrives as a plain char pointer.
    void addCourse(const char *seqno, const char *name, const char *userid = "2100001")
    {
        insertRows("ExamCourseProvider", {row({{"syear", "112"},
                                               {"sem", "2"},
                                               {"seqno", seqno},
                                               {"chineseco", QString::fromUtf8(name)},
                                               {"userid", userid}})});
    }

    // A closed exam of this semester by creator; its id.
    int addExam(int creator = 2100001, const QVariantMap &fields = {})
    {
        // The exam's id is not known before the insert, so the row carries a key unique within the
        // test, by which it is found again below.
        const int key = nextExamidkey++;
        QVariantMap exam = row({{"examyear", 112},
                                {"Semester", 2},
                                {"CourseID", "1001"},
                                {"coursename", "解剖學"},
                                {"examtype", "期中考"},
                                {"examdate", QDateTime(QDate(2024, 3, 1), QTime(13, 30))},
                                {"examtime", 75},
                                {"teacher", "林志明"},
                                {"Teacherid", creator},
                                {"creatorid", creator},
                                {"email", 0},
                                {"ChoiceQuiz", 1},
                                {"FillQuiz", 0},
                                {"AnsQuiz", 0},
                                {"ExamCheck", 1},
                                {"Examidkey", key},
                                {"isopen", 0},
                                {"ExamInf", 1},
                                {"CorrectTR", 0.5}});
        // Runs after the defaults so that a given field wins. QVariantMap keys are case-sensitive:
        // "Semester" replaces the default, while "semester" would be added beside it.
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            exam.insert(it.key(), it.value());
        insertRows("XumexamidProvider", {exam});
        // If fields replaces Examidkey, this query no longer finds the new row, and value(0) of an
        // empty result gives 0 instead of an id.
        return serverColumn("XumexamidProvider", "Select * from XumExamid where Examidkey = :Q1", "examid",
                            {{"Q1", key}})
            .value(0)
            .toInt();
    }

    // count staged items of exam by creator, "題目1", "題目2", ...; what fields adds or replaces.
    void addStaged(int examid, int count, const std::function<void(int, QVariantMap &)> &fields = {},
                   int creator = 2100001)
    {
        QVector<QVariantMap> rows;
        for (int i = 1; i <= count; ++i) {
            QVariantMap staged = row({{"examid", examid},
                                      {"question", QStringLiteral("題目%1").arg(i)},
                                      {"ChoiceA", "甲"},
                                      {"ChoiceB", "乙"},
                                      {"ChoiceC", "丙"},
                                      {"ChoiceD", "丁"},
                                      {"Answer", "A"},
                                      {"isimage", 0},
                                      {"creatorid", creator},
                                      {"score", 4.0},
                                      {"Category", "解剖"}});
            // Called once the defaults are set, with the same number from 1 that stands in the
            // question, so a test can vary single items. An empty function counts as false and is
            // skipped.
            if (fields)
                fields(i, staged);
            rows << staged;
        }
        insertRows("TempExamProvider", rows);
    }

    // Stored items differ from staged ones in question text, answer (B, not A) and score (5.0, not
    // 4.0), so a test can tell them apart. For three items orderbyA runs 1, 2, 3 and OrderbyE 100,
    // 200, 300.
    void addStoredItems(int examid, int count, int creator = 2100001)
    {
        QVector<QVariantMap> rows;
        for (int i = 1; i <= count; ++i)
            rows << row({{"examid", examid},
                         {"question", QStringLiteral("舊題%1").arg(i)},
                         {"Answer", "B"},
                         {"score", 5.0},
                         {"Creatorid", creator},
                         {"orderbyA", i},
                         {"OrderbyE", 100 * i}});
        insertRows("ExamitemProvider", rows);
    }

    // Ordering by id makes the list comparable with an expected list, position by position.
    QStringList stagedQuestions(int examid)
    {
        return serverTexts("TempExamProvider", "Select * from TempExam where examid = :Q1 order by id",
                           "question", {{"Q1", examid}});
    }
    QStringList storedQuestions(int examid)
    {
        return serverTexts("ExamitemProvider", "Select * from Examitem where examid = :Q1 order by id",
                           "question", {{"Q1", examid}});
    }

    // The exam list holding exam, as the exam-setting page or the settings form leaves it.
    void openExam(int examid)
    {
        // Examid and the dataset are set together so that both point to the same exam. The
        // parameter follows the command text because it names a placeholder of that text. A failed
        // assertion ends only this method, not the calling test.
        CM1->Examid = examid;
        CM1->CDSXumexamid->setCommandText(QStringLiteral("Select * from xumexamid where examid = :Q1"));
        CM1->CDSXumexamid->setParam(QStringLiteral("Q1"), examid);
        ASSERT_TRUE(CM1->CDSXumexamid->open());
    }

    // Null until startAuthoring has got past its check, so it may be used only after a successful
    // start.
    std::unique_ptr<ScriptedDialogs> dialogs;
    // GoogleTest builds a new fixture object for each test, so the count starts over while exams
    // of one test still get distinct keys.
    int nextExamidkey = 500001;
};

} // namespace xumexam::test
