#pragma once

#include "ClientModuleUnit1.h"
#include "dialogs/FormTestDialogs.h"
#include "ModuleFixture.h"
#include "TestRows.h"
#include "UseCaseContext.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>

namespace xumexam::test {

// A multiple-choice item named by its question, with its order keys A to D (E to I follow A) and
// its points.
struct ItemRow
{
    const char *question;
    int a, b, c, d;
    double score = 2;
    int isimage = 0;
};

// A student logged in on a fresh server whose clock runs from 2024-02-01 09:00, in the academic
// year 112, semester 2; the proctor password "proctor-77" and the staff code "246810"; scripted
// boxes that fail the test on any box nobody expected.
class ConsentFixture : public ModuleFixture
{
protected:
    void SetUp() override
    {
        startModule({});
        if (IsSkipped() || HasFatalFailure())
            return;
        signIn(QStringLiteral("5001"), 1);
        CM1->UserName = QStringLiteral("陳小華");
        CM1->Userdept = QStringLiteral("資訊工程學系");
        CM1->ExamYear = 112;
        CM1->ExamSemester = 2;
        dialogs = std::make_unique<FormTestDialogs>();
    }

    void TearDown() override
    {
        dialogs.reset();
        ModuleFixture::TearDown();
    }

    UseCaseContext context()
    {
        return UseCaseContext{*module, environment->settings(), environment->workstation()};
    }

    static QDateTime at(int hour, int minute, int second = 0)
    {
        return QDateTime(QDate(2024, 2, 1), QTime(hour, minute, second));
    }

    // An open exam of this semester starting at start, with what fields adds or replaces; its id.
    int addExam(const QDateTime &start, const QVariantMap &fields = {})
    {
        const int examidkey = nextExamidkey++;
        QVariantMap exam = row({{"examyear", 112},
                                {"Semester", 2},
                                {"CourseID", "1001"},
                                {"coursename", "計算機概論"},
                                {"examtype", "期中考"},
                                {"examdate", start},
                                {"examtime", 50},
                                {"teacher", "王老師"},
                                {"creatorid", 6001},
                                {"email", 0},
                                {"ChoiceQuiz", 1},
                                {"FillQuiz", 0},
                                {"AnsQuiz", 0},
                                {"ExamCheck", 1},
                                {"Examidkey", examidkey},
                                {"isopen", 1},
                                {"ExamInf", 0}});
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            exam.insert(it.key(), it.value());
        insertRows("XumexamidProvider", {exam});
        if (exam.contains(QStringLiteral("examid")))
            return exam.value(QStringLiteral("examid")).toInt();
        return serverColumn("XumexamidProvider", "Select * from XumExamid where Examidkey = :Q1", "examid",
                            {{"Q1", examidkey}})
            .value(0)
            .toInt();
    }

    int examidkeyOf(int examid)
    {
        return serverColumn("XumexamidProvider", "Select * from XumExamid where examid = :Q1", "Examidkey",
                            {{"Q1", examid}})
            .value(0)
            .toInt();
    }

    void addItems(int examid, const QVector<ItemRow> &items)
    {
        QVector<QVariantMap> rows;
        for (const ItemRow &item : items)
            rows << row({{"examid", examid},
                         {"question", QString::fromUtf8(item.question)},
                         {"Answer", "A"},
                         {"score", item.score},
                         {"isimage", item.isimage},
                         {"orderbyA", item.a},
                         {"orderbyB", item.b},
                         {"orderbyC", item.c},
                         {"orderbyD", item.d},
                         {"OrderbyE", item.a * 10},
                         {"OrderbyF", item.a * 20},
                         {"OrderbyG", item.a * 30},
                         {"OrderbyH", item.a * 40},
                         {"OrderbyI", item.a * 50}});
        insertRows("ExamitemProvider", rows);
    }

    // The questions of the loaded items in the order the data set holds them.
    QStringList loadedQuestions()
    {
        QStringList questions;
        ClientDataSet &items = *CM1->CDSExamitem;
        for (items.first(); !items.eof(); items.next())
            questions << items.text(QStringLiteral("question")).trimmed();
        return questions;
    }

    static QByteArray bitmap(const QColor &colour)
    {
        QImage image(QSize(6, 4), QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes;
    }

    // A picture of exam in the category; its id.
    int addPicture(int examid, int category, const QByteArray &image)
    {
        const int stamp = nextPictureStamp++;
        insertRows(
            "ExamImageProvider",
            {row({{"examid", examid}, {"imagecode", stamp}, {"CFAcategory", category}, {"image", image}})});
        return serverColumn("ExamImageProvider", "Select * from Examimage where imagecode = :Q1", "id",
                            {{"Q1", stamp}})
            .value(0)
            .toInt();
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
    int nextExamidkey = 400001;
    int nextPictureStamp = 70001;
};

} // namespace xumexam::test
