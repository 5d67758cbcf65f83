/*
 * Puts an exam on the test server and brings the client module to the state in which a candidate
 * has chosen it. A test describes the exam with the small structs, calls chooseExam, and then
 * builds the class under test on context(). Rows go to the server first, then the id given there
 * is read back and copied with the other values into CM1, and last the exam and item data sets are
 * opened. chooseExam may be called again in one test: each call seeds another exam, and CM1
 * describes the latest.
 */
#pragma once

#include "ClientModuleUnit1.h"
#include "dialogs/FormTestDialogs.h"
#include "ModuleFixture.h"
#include "TestRows.h"
#include "UseCaseContext.h"

#include <QApplication>
#include <QDateTime>

namespace xumexam::test {

// A candidate's attempt as the consent form hands it to the session: an exam seeded on a fresh
// server (clock at 2024-02-01 09:00), the session fields of the chosen exam, the exam row and its
// items opened in the order of paper version 1, and scripted boxes that fail the test on any box
// nobody expected.
class PaperFixture : public ModuleFixture
{
protected:
    // The defaults describe an exam of 60 minutes with a multiple-choice part only, so a test
    // names just what differs. The part flags and the rows are independent: fill may be true with
    // no passage and no blanks, which is how a part without rows is tested.
    struct Exam
    {
        bool choice = true;
        bool fill = false;
        bool essay = false;
        int minutes = 60;
        QDateTime start{QDate(2024, 2, 1), QTime(9, 0)};
        int email = 0;
        int check = 0;
        int creator = 0; // the creatorid: a teacher tries only the exams they created
        int id = 0;      // the examid; 0: the next one
    };
    // The four choices are made from the question, so "甲" gets "甲 A" to "甲 D". Tests fill this
    // struct by position, as in {"甲", "A", 2, 0, 3}, so a new field belongs at the end.
    struct Item
    {
        QString question;
        QString answer = QStringLiteral("A");
        double score = 2;
        int picture = 0;
        int order = 1; // OrderbyB, the order of paper version 1
    };
    // The rows are inserted in the order given, which need not be that of idseq; tests pass 2
    // before 1 to see that the loading sorts them.
    struct Blank
    {
        int idseq;
        QString key;
        double score;
    };
    struct Essay
    {
        int idseq;
        QString question;
        int score;
    };

    void SetUp() override
    {
        startModule({});
        // When the module did not start, dialogs stays null and the derived SetUp has to make the
        // same check before it goes on.
        if (IsSkipped() || HasFatalFailure())
            return;
        dialogs = std::make_unique<FormTestDialogs>();
    }

    // The boxes go before the base class takes down the module. After a SetUp that ended early the
    // pointer is null, and resetting it does nothing.
    void TearDown() override
    {
        dialogs.reset();
        ModuleFixture::TearDown();
    }

    // Dereferences module, so it may be used only once SetUp has started it.
    UseCaseContext context()
    {
        return UseCaseContext{*module, environment->settings(), environment->workstation()};
    }

    // Seeds the exam with its parts and chooses it for candidate "s1001"; the exam's id.
    int chooseExam(const Exam &exam, const QVector<Item> &items = {}, const QString &passage = {},
                   const QVector<Blank> &blanks = {}, const QVector<Essay> &essays = {})
    {
        // The first exam of a test gets 100001, the next 100002. The key has to differ between the
        // exams of one server, because the id is looked up by it below.
        const int key = 100000 + ++m_exams;
        QVariantMap examRow = row({{"examyear", 112},
                                   {"Semester", 2},
                                   {"coursename", "計算機概論"},
                                   {"examtype", "期中考"},
                                   {"examdate", exam.start},
                                   {"examtime", exam.minutes},
                                   {"ChoiceQuiz", int(exam.choice)},
                                   {"FillQuiz", int(exam.fill)},
                                   {"AnsQuiz", int(exam.essay)},
                                   {"email", exam.email},
                                   {"ExamCheck", exam.check},
                                   {"Examidkey", key},
                                   {"creatorid", exam.creator},
                                   {"isopen", 1}});
        // Without an examid in the row the choice of the number is left to the server; a test that
        // needs a certain number sets it.
        if (exam.id)
            examRow.insert(QStringLiteral("examid"), exam.id);
        insertRows("XumexamidProvider", {examRow});
        // Finds the number the exam was stored under. If no row was stored the list is empty, and
        // value(0) then gives an invalid QVariant that becomes 0.
        const int examid = serverColumn("XumexamidProvider", "Select * from XumExamid where Examidkey = :Q1",
                                        "examid", {{"Q1", key}})
                               .value(0)
                               .toInt();
        QVector<QVariantMap> itemRows;
        for (const Item &item : items)
            itemRows << row({{"examid", examid},
                             {"question", item.question},
                             {"choicea", item.question + " A"},
                             {"choiceb", item.question + " B"},
                             {"choicec", item.question + " C"},
                             {"choiced", item.question + " D"},
                             {"Answer", item.answer},
                             {"score", item.score},
                             {"isimage", item.picture},
                             {"orderbyB", item.order}});
        if (!itemRows.isEmpty())
            insertRows("ExamitemProvider", itemRows);
        // An empty passage inserts no row at all, which is not the same as a row with an empty
        // text.
        if (!passage.isEmpty())
            insertRows("ExamFillItemProvider", {row({{"Examid", examid}, {"FillQuestion", passage}})});
        QVector<QVariantMap> blankRows;
        for (const Blank &blank : blanks)
            blankRows << row(
                {{"examid", examid}, {"idseq", blank.idseq}, {"FillAns", blank.key}, {"Score", blank.score}});
        if (!blankRows.isEmpty())
            insertRows("DSPExamFill", blankRows);
        QVector<QVariantMap> essayRows;
        for (const Essay &essay : essays)
            essayRows << row({{"examid", examid},
                              {"idseq", essay.idseq},
                              {"AnsQuiz", essay.question},
                              {"AnsScore", essay.score}});
        if (!essayRows.isEmpty())
            insertRows("ExamAnsProvider", essayRows);

        // A test that needs another candidate changes CM1->UserID after this call, as the sign-in
        // here is done each time an exam is chosen.
        signIn(QStringLiteral("s1001"), 1);
        CM1->UserName = QStringLiteral("王小明");
        CM1->Userdept = QStringLiteral("資訊工程學系");
        CM1->ExamYear = 112;
        CM1->ExamSemester = 2;
        CM1->Examid = examid;
        CM1->examidkey = key;
        CM1->ExamCourse = QStringLiteral("計算機概論");
        CM1->ExamType = QStringLiteral("期中考");
        CM1->ExamDuration = exam.minutes;
        CM1->Examdate = exam.start;
        // Version 1 goes with the "order by OrderbyB" of the item command below; changing one
        // means changing the other.
        CM1->TestVersion = QStringLiteral("1");
        CM1->IsChoiceQuiz = int(exam.choice);
        CM1->IsFillQuiz = int(exam.fill);
        CM1->IsAnsQuiz = int(exam.essay);
        CM1->IsEmail = exam.email;
        CM1->isCheck = exam.check;
        // These totals are fixed and do not follow the points of the seeded rows.
        CM1->FillScore = 10;
        CM1->AnsScore = 20;
        CM1->ChoiceScore = 70;

        CM1->CDSXumexamid->setCommandText(QStringLiteral("Select * from XumExamid where examid = :Q1"));
        CM1->CDSXumexamid->setParam(QStringLiteral("Q1"), examid);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can stand
        // only in a function that returns void.
        EXPECT_TRUE(CM1->CDSXumexamid->open()) << CM1->CDSXumexamid->lastError().toStdString();
        // This data set stays open for the test: loadChoiceItems takes the items in this order and
        // does not open it itself. Items seeded with the orders 3, 1, 2 come out as the second,
        // the third and the first.
        CM1->CDSExamitem->setCommandText(
            QStringLiteral("Select * from Examitem where (examid = :Q1) order by OrderbyB"));
        CM1->CDSExamitem->setParam(QStringLiteral("Q1"), examid);
        EXPECT_TRUE(CM1->CDSExamitem->open()) << CM1->CDSExamitem->lastError().toStdString();
        return examid;
    }

    // Only puts the path together; the file may be absent, which tests ask about with
    // QFile::exists.
    QString workingFile(const QString &name) const
    {
        return environment->settings().workingFolder().filePath(name);
    }

    // Null until SetUp has got past the start of the module.
    std::unique_ptr<ScriptedDialogs> dialogs;

private:
    int m_exams = 0;
};

} // namespace xumexam::test
