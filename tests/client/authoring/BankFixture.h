/*
 * Turns the authoring fixture into one for the question bank by replacing the teacher with a bank
 * user and seeding the subjects of two departments. Tests describe a paper with a BankSelection,
 * fill it with addItems and read the stored result with bankColumn.
 */
#pragma once

#include "AuthoringFixture.h"
#include "BankSelection.h"

namespace xumexam::test {

// Bank user 3100001 黃國華 of 藥學系 in the academic year 113, with the subjects of his department.
class BankFixture : public AuthoringFixture
{
protected:
    void SetUp() override { startBank({}); }

    void startBank(const QStringList &serverArguments)
    {
        startAuthoring(serverArguments);
        if (IsSkipped() || HasFatalFailure())
            return;
        // Has to follow startAuthoring, which writes the teacher's id, name and year into the same
        // CM1 fields.
        signIn(QStringLiteral("3100001"), 3);
        CM1->UserName = QStringLiteral("黃國華");
        CM1->Userdept = QStringLiteral("藥學系");
        CM1->ExamYear = 113;
        // The blanks around 藥理學 and the row of 護理學系 are test data: a subject list for 藥學系 must
        // come out trimmed and without the other department's subject.
        insertRows("NaCourseProvider", {row({{"Dept", "藥學系"}, {"ExamCourse", " 藥理學 "}}),
                                        row({{"Dept", "藥學系"}, {"ExamCourse", "藥劑學"}}),
                                        row({{"Dept", "護理學系"}, {"ExamCourse", "內外科護理學"}})});
    }

    static BankSelection paper(int year = 113) { return {"藥學系", year, "藥理學", "第1試"}; }

    // count items "題1", "題2", ... of the paper; what fields adds or replaces.
    void addItems(const BankSelection &s, int count,
                  const std::function<void(int, QVariantMap &)> &fields = {})
    {
        QVector<QVariantMap> rows;
        for (int i = 1; i <= count; ++i) {
            QVariantMap item = row({{"dept", s.dept},
                                    {"year", s.year},
                                    {"course", s.course},
                                    {"type", s.type},
                                    {"Question", QStringLiteral("題%1").arg(i)},
                                    {"ChoiceA", "甲"},
                                    {"ChoiceB", "乙"},
                                    {"ChoiceC", "丙"},
                                    {"ChoiceD", "丁"},
                                    {"Answer", "A"},
                                    {"usedN", 0},
                                    {"Wrongn", 0},
                                    {"isimage", 0},
                                    {"creatorid", 3100002},
                                    {"score", 1.25},
                                    {"CreateDate", QDateTime(QDate(2020, 5, 1), QTime(8, 0))}});
            // Sees the finished default item, so it can replace a value or add a column such as
            // Chapter that the defaults leave out.
            if (fields)
                fields(i, item);
            rows << item;
        }
        insertRows("NaExamProvider", rows);
    }

    // A column of every bank row, in id order.
    QVariantList bankColumn(const char *field)
    {
        // The query is not limited to a paper. After three items of one paper and two of another,
        // the second paper's items stand at indexes 3 and 4.
        return serverColumn("NaExamProvider", "Select * from NaExam order by id", field);
    }
};

} // namespace xumexam::test
