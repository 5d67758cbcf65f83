#include "ConsentFixture.h"
#include "ExamListing.h"
#include "PaperLoad.h"
#include "PaperNavigation.h"
#include "PaperSelection.h"
#include "ReEntry.h"
#include "UniAnsStatus.h"
#include "UniFExam.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

using namespace xumexam;
using namespace xumexam::test;

namespace {

const char *const kQuestions[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

// Ten items whose order keys put them in another order on every version used here.
QVector<ItemRow> tenItems()
{
    QVector<ItemRow> items;
    for (int k = 1; k <= 10; ++k)
        items.append({kQuestions[k - 1], k, 11 - k, (k * 3) % 11, (k * 7) % 11});
    return items;
}

// The letter the candidate gives each question: A, B, C, D, A, ... in the order of the questions.
QString letterFor(const QString &question)
{
    for (int k = 0; k < 10; ++k) {
        if (question == QString::fromUtf8(kQuestions[k]))
            return QString(QChar('A' + k % 4));
    }
    return {};
}

// A candidate answers every item, the session is gone without a hand-in, and the candidate comes
// back: after the login record was deleted (the paper chosen again) or by the proctor's restart.
class AttemptReturnTest : public ConsentFixture
{
protected:
    void SetUp() override
    {
        ConsentFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        examid = addExam(at(8, 55));
        addItems(examid, tenItems());
        sheet = std::make_unique<TFAnswer>();
        FAnswer = sheet.get();
    }

    void TearDown() override
    {
        form.reset();
        FAnswer = nullptr;
        sheet.reset();
        ConsentFixture::TearDown();
    }

    // The paper chosen and loaded as the consent form does it, at a tick count of the workstation.
    void enter(quint32 ticks)
    {
        ExamListing listing(context());
        ASSERT_EQ(listing.list(false).step, ExamListing::Listed);
        ASSERT_EQ(PaperSelection(context()).select(QString::number(examid), false).step,
                  PaperSelection::Selected);
        environment->workstation().setTickCount(ticks);
        PaperLoad load(context());
        ASSERT_EQ(load.prepare({QStringLiteral("計算機概論"), QStringLiteral("期中考"), QStringLiteral("112"),
                                QStringLiteral("2")},
                               false)
                      .step,
                  PaperLoad::Drawn);
        const PaperLoad::Result loaded = load.loadPaper();
        ASSERT_EQ(loaded.step, PaperLoad::Loaded) << loaded.message.toStdString();
    }

    void restartByProctor()
    {
        ReEntry reEntry(context());
        ASSERT_TRUE(reEntry.isProctorPassword(QStringLiteral("proctor-77")));
        const ReEntry::Result result = reEntry.reenter(
            QString::number(examid), QString::number(examidkeyOf(examid)), QStringLiteral("15"));
        ASSERT_EQ(result.step, ReEntry::OpenSession) << result.message.toStdString();
    }

    void openSession()
    {
        form = std::make_unique<TFQuestion>(false);
        form->show();
        form->Timer1->stop();
    }

    void answerEveryItem()
    {
        const QStringList questions = loadedQuestions();
        for (int i = 0; i < questions.size(); ++i) {
            form->ComboBox5->setCurrentIndex(i);
            form->ComboBox5Change();
            form->RadioGroup2->button(PaperNavigation::answerIndex(letterFor(questions.at(i))))->click();
        }
    }

    // The process ends: the form goes without a hand-in, whatever waited unsent is lost.
    void killed()
    {
        form.reset();
        for (ClientDataSet *rows : {CM1->CDSExamBackupChoice, CM1->CDSExamitem})
            rows->close();
    }

    void expectEveryAnswerOnItsQuestion()
    {
        const QStringList questions = loadedQuestions();
        ASSERT_EQ(questions.size(), 10);
        for (int i = 0; i < questions.size(); ++i) {
            SCOPED_TRACE(questions.at(i).toStdString());
            EXPECT_EQ(form->Paper.answerAt(i), letterFor(questions.at(i)));
            EXPECT_EQ(sheet->answerLabel(i + 1)->text(), letterFor(questions.at(i)));
        }
        EXPECT_EQ(form->AnsweredCount->text(), QStringLiteral("10"));
    }

    int examid = 0;
    std::unique_ptr<TFAnswer> sheet;
    std::unique_ptr<TFQuestion> form;
};

TEST_P(AttemptReturnTest, EveryRouteBackShowsTheFirstOrderWithEveryAnswerOnItsQuestion)
{
    // Version 2 first; entering again at 38 ticks would draw 9.
    enter(1);
    const QStringList firstOrder = loadedQuestions();
    openSession();
    answerEveryItem();
    killed();

    enter(38);
    EXPECT_EQ(CM1->TestVersion, QStringLiteral("2"));
    EXPECT_EQ(loadedQuestions(), firstOrder);
    openSession();
    expectEveryAnswerOnItsQuestion();
    killed();

    restartByProctor();
    EXPECT_EQ(CM1->TestVersion, QStringLiteral("2"));
    EXPECT_EQ(loadedQuestions(), firstOrder);
    openSession();
    expectEveryAnswerOnItsQuestion();
}

TEST_P(AttemptReturnTest, AnswersBackedUpUnderAnotherVersionComeBackOnTheirQuestions)
{
    enter(1);
    openSession();
    answerEveryItem();
    killed();
    // A later version recorded for the attempt, as entries once did.
    insertRows(
        "DSPExamOrderSequence",
        {row({{"Examid", examid}, {"Userid", "5001"}, {"OrderSequence", 9}, {"Examtime", at(9, 30)}})});

    restartByProctor();
    EXPECT_EQ(CM1->TestVersion, QStringLiteral("9"));
    openSession();
    expectEveryAnswerOnItsQuestion();
}

XUMEXAM_ON_BOTH_BACKENDS(AttemptReturnTest);

} // namespace
