#include "ConsentFixture.h"
#include "PaperNavigation.h"
#include "UniConsent.h"
#include "UniFExam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <functional>

using namespace xumexam;
using namespace xumexam::test;

namespace {

const char *const kQuestions[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

// The letter the candidate gives each question: A, B, C, D, A, ... in the order of the questions.
QString letterFor(const QString &question)
{
    for (int k = 0; k < 10; ++k) {
        if (question == QString::fromUtf8(kQuestions[k]))
            return QString(QChar('A' + k % 4));
    }
    return {};
}

// A candidate's exam with every form in its own modal run, as on exam day: the steps are timers
// that fire inside those runs, so a form that closes itself ends its run too early and the steps
// after it never come.
class ExamRunTest : public ConsentFixture
{
protected:
    void SetUp() override
    {
        ConsentFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        examid = addExam(at(8, 58));
        QVector<ItemRow> items;
        for (int k = 1; k <= 10; ++k)
            items.append({kQuestions[k - 1], k, 11 - k, (k * 3) % 11, (k * 7) % 11});
        addItems(examid, items);
    }

    // step runs inside the running modal loop, once everything before it has been handled.
    static void later(const std::function<void()> &step) { QTimer::singleShot(20, step); }

    // The session form's steps, once the consent form has opened it.
    void inSession(const std::function<void(TFQuestion &)> &step)
    {
        later([this, step] {
            if (!FQuestion || !FQuestion->isVisible()) {
                ADD_FAILURE() << "no session form is running";
                return;
            }
            step(*FQuestion);
        });
    }

    // The listing, the paper and its load, then the consent, which starts the session at once;
    // step runs in the session's run.
    void consentAndStart(TFConsent &consent, const std::function<void(TFQuestion &)> &step)
    {
        consent.Button1Click();
        consent.ComboBox1->setCurrentIndex(0);
        consent.BitBtn1Click();
        for (int tick = 0; tick < 2 && consent.Timer1->isActive(); ++tick)
            consent.Timer1Timer();
        inSession(step);
        consent.BitBtn5Click();
    }

    // A run that waits for a step that never comes is ended, and the test fails on what is missing.
    // Only while the consent form lives: no later test meets this timer.
    static void endStuckRunsAfter(TFConsent &consent, int seconds)
    {
        QTimer::singleShot(seconds * 1000, &consent, [] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
                    dialog->reject();
            }
        });
    }

    void answerEveryItem(TFQuestion &session)
    {
        for (int i = 0; i < session.itemCount(); ++i) {
            session.ComboBox5->setCurrentIndex(i);
            session.ComboBox5Change();
            const QString question = session.Paper.Items.at(i).question.trimmed();
            session.RadioGroup2->button(PaperNavigation::answerIndex(letterFor(question)))->click();
        }
    }

    QStringList misplacedAnswers(const TFQuestion &session)
    {
        QStringList misplaced;
        for (int i = 0; i < session.itemCount(); ++i) {
            const QString question = session.Paper.Items.at(i).question.trimmed();
            if (session.Paper.answerAt(i) != letterFor(question))
                misplaced << question;
        }
        return misplaced;
    }

    static QStringList questionsOf(const TFQuestion &session)
    {
        QStringList questions;
        for (const PaperItem &item : session.Paper.Items)
            questions << item.question.trimmed();
        return questions;
    }

    // The process is gone: the rows the session had open go with it.
    static void killed()
    {
        for (ClientDataSet *rows : {CM1->CDSExamBackupChoice, CM1->CDSExamitem, CM1->CDSXumexamid})
            rows->close();
    }

    // The exam office deletes the candidate's login record, so the consent lets him in again.
    void deleteLoginRecord()
    {
        const auto logs =
            client->open(QStringLiteral("DSPExamLog"),
                         QStringLiteral("Select * from ExamLog where Examid = :Q1"), {{"Q1", examid}});
        ASSERT_TRUE(logs.ok()) << logs.error.message.toStdString();
        ASSERT_EQ(logs.reply.rows.size(), 1);
        QVariantMap entry;
        for (int i = 0; i < logs.reply.fields.size(); ++i)
            entry.insert(logs.reply.fields[i].name, logs.reply.rows[0].value(i));
        const auto removed = client->apply(QStringLiteral("DSPExamLog"),
                                           {WireTestClient::remove(entry, logs.reply.rowIds.value(0))});
        ASSERT_TRUE(removed.ok() && removed.reply.committed) << removed.error.message.toStdString();
    }

    int examid = 0;
};

TEST_P(ExamRunTest, FromTheConsentToTheResultEveryFormStaysInItsRun)
{
    TFConsent consent;
    bool answered = false;
    bool resultShown = false;
    const auto takeTheExam = [&](TFQuestion &session) {
        answerEveryItem(session);
        answered = session.AnsweredCount->text() == QStringLiteral("10");
        session.Elapsed.ExamMin = 45;
        dialogs->answerYes();
        session.BitBtn3Click();
        later([&] {
            resultShown = FQuestion && FQuestion->isVisible() && FQuestion->Panel2->isVisible();
            if (FQuestion)
                FQuestion->BitBtn4Click();
        });
    };
    later([&] { consentAndStart(consent, takeTheExam); });
    endStuckRunsAfter(consent, 20);
    const int result = consent.exec();

    EXPECT_TRUE(answered);
    EXPECT_TRUE(resultShown);
    // The exam is checked afterwards: the menu goes on to "考題核對".
    EXPECT_EQ(result, TFQuestion::ToChecking);
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("本試題提供考後核對答案，當進入[考題核對]頁面，\r\n\r\n"
                                                      "請選擇本考科，按 [查詢] 按鈕即可核對答案及成績!"));
    // Every key is A: the first, fifth and ninth questions are right, once each.
    const QStringList results = serverTexts("ExamCheckProvider", "Select * from ExamCheck where Examid = :Q1",
                                            "Result", {{"Q1", examid}});
    EXPECT_EQ(results.size(), 10);
    EXPECT_EQ(results.count(QStringLiteral("O")), 3);
}

TEST_P(ExamRunTest, AfterACrashTheProctorsReEntryBringsEveryAnswerBackOnItsQuestion)
{
    {
        TFConsent consent;
        later([&] {
            consentAndStart(consent, [&](TFQuestion &session) {
                answerEveryItem(session);
                // The program ends here without a hand-in.
                static_cast<QDialog &>(session).reject();
            });
        });
        endStuckRunsAfter(consent, 20);
        EXPECT_EQ(consent.exec(), QDialog::Rejected);
    }
    killed();

    TFConsent consent;
    bool panelShown = false;
    QStringList misplaced{"the session did not open"};
    QString version;
    later([&] {
        dialogs->answerText(QStringLiteral("proctor-77"));
        dialogs->answerText(QStringLiteral("246810"));
        consent.N1Click();
        later([&] {
            panelShown = consent.isVisible() && consent.PanelReEntry->isVisible();
            consent.EditReExamid->setText(QString::number(examid));
            consent.MEditReCode->setText(QString::number(examidkeyOf(examid)));
            inSession([&](TFQuestion &session) {
                misplaced = misplacedAnswers(session);
                version = CM1->TestVersion;
                static_cast<QDialog &>(session).reject();
            });
            consent.BitBtn7Click();
        });
    });
    endStuckRunsAfter(consent, 20);
    EXPECT_EQ(consent.exec(), QDialog::Rejected);
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(misplaced, QStringList());
    EXPECT_FALSE(version.isEmpty());
}

TEST_P(ExamRunTest, AfterTheLoginRecordIsDeletedTheCandidateEntersTheSamePaperAgain)
{
    // Version 2 first; a second draw at 38 ticks would give 9.
    environment->workstation().setTickCount(1);
    QStringList firstOrder;
    {
        TFConsent consent;
        later([&] {
            consentAndStart(consent, [&](TFQuestion &session) {
                answerEveryItem(session);
                firstOrder = questionsOf(session);
                static_cast<QDialog &>(session).reject();
            });
        });
        endStuckRunsAfter(consent, 20);
        EXPECT_EQ(consent.exec(), QDialog::Rejected);
    }
    killed();
    deleteLoginRecord();

    environment->workstation().setTickCount(38);
    TFConsent consent;
    QStringList misplaced{"the session did not open"};
    QStringList order;
    QString version;
    later([&] {
        consentAndStart(consent, [&](TFQuestion &session) {
            misplaced = misplacedAnswers(session);
            order = questionsOf(session);
            version = CM1->TestVersion;
            static_cast<QDialog &>(session).reject();
        });
    });
    endStuckRunsAfter(consent, 20);
    EXPECT_EQ(consent.exec(), QDialog::Rejected);
    EXPECT_EQ(version, QStringLiteral("2"));
    EXPECT_EQ(order, firstOrder);
    EXPECT_EQ(misplaced, QStringList());
}

XUMEXAM_ON_BOTH_BACKENDS(ExamRunTest);

} // namespace
