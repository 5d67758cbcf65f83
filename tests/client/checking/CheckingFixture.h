/*
 * Provides the tests of the checking side with an exam and with papers handed in through the real
 * HandInUpload. seedExam writes the exam's rows and builds a matching HandInPaper in m_paper;
 * handIn copies it, adds one student's answers and uploads it; beTeacher then switches the shared
 * CM1 to the teacher who reads the results. The order matters, because handIn and scoreTexts use
 * the exam seeded last and handIn leaves CM1 set to the student.
 */
#pragma once

#include "ClientModuleUnit1.h"
#include "dialogs/FormTestDialogs.h"
#include "HandInPaper.h"
#include "HandInScoring.h"
#include "HandInUpload.h"
#include "ModuleFixture.h"
#include "TestRows.h"

#include <QApplication>

namespace xumexam::test {

// Papers handed in by the hand-in's own upload for an exam of teacher 2100001 (year 112,
// semester 2), read back by the checking as that teacher; scripted boxes fail the test on any
// box nobody expected.
class CheckingFixture : public ModuleFixture
{
protected:
    // What seedExam builds. With the defaults it is an exam with all three parts; switching off a
    // flag leaves out both the rows of that part and its data in m_paper.
    struct Exam
    {
        bool choice = true;
        bool fill = true;
        bool essay = true;
        QDateTime start{QDate(2024, 2, 1), QTime(8, 0)};
        int minutes = 60;
        int check = 1;
        int year = 112;
    };
    // One student's answers, in the order of the seeded questions: two items, two blanks and one
    // essay. An empty string stands for a blank left unanswered, as in {"( 1)肝", ""}.
    struct Paper
    {
        QString id;
        QString name;
        QStringList answers;     // per item
        QStringList answerLines; // per blank, labels included
        QStringList essays;
    };

    void SetUp() override
    {
        startModule({});
        // A skip or fatal failure inside startModule ends that function but not this one, so it is
        // checked here before the dialogs are installed on a module that did not start.
        if (IsSkipped() || HasFatalFailure())
            return;
        dialogs = std::make_unique<FormTestDialogs>();
    }

    void TearDown() override
    {
        // The dialogs go first, while the module they were installed on still exists; the base
        // class then takes the module down.
        dialogs.reset();
        ModuleFixture::TearDown();
    }

    static constexpr const char *kCourse = "C1120017";

    // Two items (A for 40, B for 10), blanks 肝 (12.5) and Heart (5), one essay of 20 points.
    int seedExam(const Exam &exam)
    {
        // Gives each exam of a test its own key, 500001 for the first and 500002 for the next. The
        // server assigns the examid, and this key is how the row is found again below.
        const int key = 500000 + ++m_exams;
        insertRows("XumexamidProvider", {row({{"examyear", exam.year},
                                              {"Semester", 2},
                                              {"coursename", "解剖學"},
                                              {"CourseID", kCourse},
                                              {"examtype", "期中考"},
                                              {"examdate", exam.start},
                                              {"examtime", exam.minutes},
                                              {"ChoiceQuiz", int(exam.choice)},
                                              {"FillQuiz", int(exam.fill)},
                                              {"AnsQuiz", int(exam.essay)},
                                              {"ExamCheck", exam.check},
                                              {"creatorid", 2100001},
                                              {"Examidkey", key},
                                              {"isopen", 1}})});
        const int examid = serverColumn("XumexamidProvider", "Select * from XumExamid where Examidkey = :Q1",
                                        "examid", {{"Q1", key}})
                               .value(0)
                               .toInt();
        // Starts from an empty paper, so a second exam in the same test inherits no items, keys or
        // flags from the first.
        m_paper = HandInPaper();
        m_paper.hasChoice = exam.choice;
        m_paper.hasFill = exam.fill;
        m_paper.hasEssay = exam.essay;
        m_paper.examType = QStringLiteral("期中考");
        m_year = exam.year;
        if (exam.choice) {
            insertRows("ExamitemProvider", {row({{"examid", examid},
                                                 {"question", "一"},
                                                 {"Answer", "A"},
                                                 {"score", 40},
                                                 {"orderbyB", 1}}),
                                            row({{"examid", examid},
                                                 {"question", "二"},
                                                 {"Answer", "B"},
                                                 {"score", 10},
                                                 {"isimage", 7},
                                                 {"orderbyB", 2}})});
            // The item ids are assigned on insertion, so they are read back in id order and paired
            // with the two items below.
            const QVariantList ids =
                serverColumn("ExamitemProvider", "Select * from Examitem where examid = :Q1 order by id",
                             "id", {{"Q1", examid}});
            // Repeats the answers, points (40 and 10) and picture number 7 of the rows just
            // inserted. Both places must change together, or the upload would score against other
            // values than the server holds.
            m_paper.items = {{ids.value(0).toInt(), "A", 40, 0, "一", {}},
                             {ids.value(1).toInt(), "B", 10, 7, "二", {}}};
        }
        // The keys and points of the blanks are rows numbered by idseq, and the text with the
        // marks (1) and (2) is a row of its own; m_paper repeats the keys and points in idseq
        // order.
        if (exam.fill) {
            insertRows("DSPExamFill", {row({{"examid", examid},
                                            {"ExamYear", exam.year},
                                            {"ExamSemester", 2},
                                            {"idseq", 1},
                                            {"FillAns", "肝"},
                                            {"Score", 12.5}}),
                                       row({{"examid", examid},
                                            {"ExamYear", exam.year},
                                            {"ExamSemester", 2},
                                            {"idseq", 2},
                                            {"FillAns", "Heart"},
                                            {"Score", 5}})});
            insertRows("ExamFillItemProvider", {row({{"Examid", examid},
                                                     {"ExamYear", exam.year},
                                                     {"ExamSemester", 2},
                                                     {"FillQuestion", "右上腹 (1)___ 與 (2)___"}})});
            m_paper.fillOpened = true;
            m_paper.fillKeys = {"肝", "Heart"};
            m_paper.fillPoints = {12.5, 5};
        }
        if (exam.essay) {
            insertRows(
                "ExamAnsProvider",
                {row({{"examid", examid}, {"idseq", 1}, {"AnsQuiz", "說明肝的功能"}, {"AnsScore", 20}})});
            m_paper.essayOpened = true;
        }
        // From here on handIn and scoreTexts refer to this exam, and an exam seeded earlier can no
        // longer be reached through them.
        m_examid = examid;
        m_start = exam.start;
        return examid;
    }

    // The student's paper handed in as the exam session does it.
    void handIn(const Paper &paper)
    {
        // The upload works on the identity and exam held in CM1, so they are set to the student
        // first. They stay that way afterwards: a test that goes on as the teacher must call
        // beTeacher again.
        CM1->UserID = paper.id;
        CM1->UserName = paper.name;
        CM1->UserRole = 1;
        CM1->ExamYear = m_year;
        CM1->ExamSemester = 2;
        CM1->Examid = m_examid;
        CM1->ExamCourse = QStringLiteral("解剖學");
        CM1->ExamType = QStringLiteral("期中考");
        CM1->Examdate = m_start;
        // Works on a copy, so one student's answers do not remain in m_paper for the next.
        HandInPaper handed = m_paper;
        handed.answers = paper.answers;
        handed.answerLines = paper.answerLines;
        handed.essayAnswers = paper.essays;
        handed.examMinute = 20;
        handed.elapsedMinutes = 40;
        HandInScoring::ChoiceScore choice;
        HandInScoring::FillScore fill;
        // The scores written to choice and fill are discarded; tests read the stored ones. A
        // failed ASSERT leaves handIn but not the test that called it.
        ASSERT_EQ(HandInUpload(context(), [] {}).upload(&handed, &choice, &fill).step,
                  HandInUpload::Uploaded);
    }

    // Sets year 112 whatever year the exam was seeded with, so an exam of another year lies
    // outside the teacher's current term.
    void beTeacher()
    {
        CM1->UserID = QStringLiteral("2100001");
        CM1->UserName = QStringLiteral("林志明");
        CM1->UserRole = 2;
        CM1->ExamYear = 112;
        CM1->ExamSemester = 2;
    }

    // Returns the field for one student in the exam seeded last, one text for each matching row,
    // so an empty list means that no score was stored.
    QStringList scoreTexts(const char *field, const QString &userid)
    {
        return serverTexts("ExamScoreProvider",
                           "Select * from ExamScore where (Examid = :Q1) and (Userid = :Q2)", field,
                           {{"Q1", m_examid}, {"Q2", userid}});
    }

    std::unique_ptr<ScriptedDialogs> dialogs;

private:
    // Grows with each seedExam call. GoogleTest makes a new fixture object for every test, so the
    // count starts at 0 again.
    int m_exams = 0;
    int m_examid = 0;
    int m_year = 112;
    QDateTime m_start;
    HandInPaper m_paper;
};

} // namespace xumexam::test
