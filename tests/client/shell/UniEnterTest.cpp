/*
 * Drives the login form TFEnter against a test server by filling its boxes and calling its click
 * handlers directly, then checks the forms, messages, mails and window state that follow. The
 * fixture adds the form, a mail account and an interceptor to the teacher's session of
 * SessionFixture; the interceptor records each modal form's class name in opened and closes the
 * form, so a click handler returns without a person at the screen. Answers to prompts are queued
 * on dialogs before the click that asks for them.
 */
#include "UniEnter.h"
#include "AccessibleNameCheck.h"
#include "dialogs/ModalInterceptor.h"
#include "PasswordSubstitution.h"
#include "ServerMailAccount.h"
#include "SessionFixture.h"
#include "TServerMethods1Client.h"
#include "UniPw.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The login form on a fresh server; forms it opens modally are recorded, handed to whileOpen
// and closed again.
class LoginFormTest : public SessionFixture
{
protected:
    // The base session comes first because the form is built on a started module. GoogleTest
    // returns from a skipped or failed base SetUp() to this one, so the state has to be asked for
    // before going on.
    void SetUp() override
    {
        SessionFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        form = std::make_unique<TFEnter>();
        FEnter = form.get();
        form->show();
    }

    // The form goes while the module is still up, and FEnter is cleared with it so that the global
    // does not point at a destroyed form. Left to the fixture's destructor, the form would outlive
    // the session that the base TearDown() ends.
    void TearDown() override
    {
        form.reset();
        FEnter = nullptr;
        SessionFixture::TearDown();
    }

    void logIn(const QString &id, const QString &password)
    {
        form->Edit1->setText(id);
        form->MEdit1->setText(password);
        form->BitBtn1Click();
    }

    bool boxesCleared() const { return form->Edit1->text().isEmpty() && form->MEdit1->text().isEmpty(); }

    // Called by the base SetUp() when it starts the server; mail is a member and so already
    // constructed by then.
    QStringList serverArguments() const override { return mail.serverArguments(); }

    // Mutable because serverArguments() is const in the base class, while the override works on
    // this account.
    mutable ServerMailAccount mail;
    // Class names of the forms opened modally, in order.
    QStringList opened;
    std::function<void(QDialog &)> whileOpen;
    // Declared after opened and whileOpen, which the lambda uses, so it is constructed after them
    // and destroyed before them. The empty check matters: calling an unset std::function throws.
    ModalInterceptor interceptor{[this](QDialog &shown) {
        opened << QString::fromLatin1(shown.metaObject()->className());
        if (whileOpen)
            whileOpen(shown);
    }};
    std::unique_ptr<TFEnter> form;
};

TEST_P(LoginFormTest, CreationAndActivationShowTheServersClockAndDepartments)
{
    EXPECT_EQ(form->size(), QSize(524, 399));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("®登入(V5.0 2019-01) | ") + CM1->ConnAP);
    EXPECT_EQ(CM1->StrUpdate, QByteArray("V4.05 2017-09-11"));
    EXPECT_EQ(form->LabelIP->text(), QStringLiteral("IP: 10.20.30.40"));
    EXPECT_EQ(environment->workstation().displayModes().value(0), QSize(1024, 768));
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 1000);
    // This is the text before any activation has fetched the server's time; after FormActivate()
    // below, the hour is 9.
    EXPECT_EQ(form->EditClock->text(), QStringLiteral("伺服器時間: 0 時 : 0 分 1 秒"));
    EXPECT_FALSE(form->ListBox1->isVisible());
    EXPECT_EQ(unnamedControls(*form), QStringList());
    EXPECT_EQ(form->Edit1->accessibleName(), QStringLiteral("學/職號"));
    EXPECT_EQ(form->MEditDelayCode->accessibleName(), QStringLiteral("試務解碼"));
    EXPECT_EQ(form->LinkQuit->accessibleName(), QStringLiteral("離   開"));

    // The rows must exist before FormActivate(), which fills the list from them. The first name is
    // stored with a space on both sides and is expected back without them.
    insertRows("ExamDeptProvider", {row({{"dept", " 資訊工程學系 "}}), row({{"dept", "護理學系"}})});
    ASSERT_TRUE(form->FormActivate());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->Clock.hour(), 9);
    // The server's clock runs on from 09:00; each tick moves the form's copy on by one second.
    const int second = form->Clock.second();
    form->Timer1Timer();
    // The remainder covers a tick from second 59, which goes on to 0 and not to 60.
    EXPECT_EQ(form->Clock.second(), (second + 1) % 60);
    EXPECT_EQ(form->EditClock->text(), form->Clock.text());
    QStringList departments;
    for (int i = 0; i < form->ListBox1->count(); ++i)
        departments << form->ListBox1->item(i)->text();
    EXPECT_EQ(departments, QStringList({"資訊工程學系", "護理學系"}));

    // Without a server the activation gives up after its bounded attempts, with one message.
    server->stop();
    EXPECT_FALSE(form->FormActivate());
    EXPECT_EQ(dialogs->texts().size(), 1);
}

// Covers both ways out of a login. User 2003 has an eight-character password stored in its
// digit-substituted form and gets the menu at once; user 2001 has the six-character "ab1234",
// stored as typed, and gets the password change first.
TEST_P(LoginFormTest, ALoginOpensTheFormItsPasswordCallsFor)
{
    addUser("2001", "2", "ab1234");
    addUser("2003", "2", PasswordSubstitution::substituteDigits("ab123456"));

    logIn("2003", "ab123456");
    EXPECT_EQ(opened, QStringList{"TFManu"});
    EXPECT_TRUE(boxesCleared());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // A short password leads to the password change; the menu follows only once it is changed.
    opened.clear();
    logIn("2001", "ab1234");
    EXPECT_EQ(opened, QStringList{"TFPw"});
    opened.clear();
    // The cast yields null for the menu, so the hook acts on the password form alone. The earlier
    // login closed that form without a change, which is why "ab1234" still serves as the old
    // password here.
    whileOpen = [](QDialog &shown) {
        if (auto *change = qobject_cast<TFPw *>(&shown)) {
            change->MaskEdit1->setText("ab1234");
            change->MaskEdit2->setText("abcd5678");
            change->MaskEdit3->setText("abcd5678");
            change->BitBtn1Click();
        }
    };
    logIn("2001", "ab1234");
    EXPECT_EQ(opened, QStringList({"TFPw", "TFManu"}));
    EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("密碼更新成功!")));
}

TEST_P(LoginFormTest, RefusedLoginsClearTheBoxesAndTheFourthFailureClosesTheForm)
{
    // This input is refused for its format and does not count as a failed login: the loop below
    // still expects failedLogins() to be 1 after its first attempt.
    logIn("3001", "abNULL12");
    EXPECT_EQ(dialogs->texts(), QStringList{"輸入資料格式不符!\nData format is incorrect!"});
    EXPECT_TRUE(boxesCleared());

    for (int failure = 1; failure <= 3; ++failure) {
        logIn("4001", "wrong-password");
        EXPECT_TRUE(boxesCleared());
        EXPECT_EQ(form->failedLogins(), failure);
        EXPECT_TRUE(form->isVisible()) << failure;
    }
    // The loop has used up three failures with the form still open. The fourth closes it and sets
    // the display back to 1920x1080, and the mismatch message has then appeared four times, once
    // per attempt.
    logIn("4001", "wrong-password");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dialogs->texts().count(QStringLiteral("登入資料不符，請重新輸入登入資料!")), 4);
    EXPECT_EQ(environment->workstation().displayModes().last(), QSize(1920, 1080));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_P(LoginFormTest, AStudentsResetGoesThroughTheMenuThenMails)
{
    UserRow student;
    student.userid = QStringLiteral("5001");
    student.storedPassword = QStringLiteral("oldpass99");
    addUser(student);
    dialogs->answerText(student.userid);
    dialogs->answerText(student.sid);
    dialogs->answerYes();
    form->LinkForgetClick();
    EXPECT_EQ(opened, QStringList{"TFManu"});
    ASSERT_EQ(mail.received().size(), 1);
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("新密碼已成功送至 student@cl.edu.tw"));

    // Leaving a preset or saying No ends the reset.
    dialogs->answerText(QStringLiteral("******"));
    form->LinkForgetClick();
    dialogs->answerText(student.userid);
    dialogs->answerText(student.sid);
    dialogs->answerNo();
    form->LinkForgetClick();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("密碼無法透過Email傳送!"));
    EXPECT_EQ(mail.received().size(), 1);
}

TEST_P(LoginFormTest, TheExamOfficePanelsOpenBehindTheProctorPassword)
{
    // The panels serve before anyone logs in.
    TServerMethods1Client(module->SQLConnection1).EndSession();
    const int examid = addExam(424242);
    // One click uses both answers: the wrong password makes the form ask again, and the second one
    // opens the panel.
    dialogs->answerText(QStringLiteral("not-the-password"));
    dialogs->answerText(QStringLiteral("proctor-77"));
    form->MenuDelayClick();
    // isVisibleTo() asks whether the panel would show if the form did, so the check does not
    // depend on the form itself being on screen.
    EXPECT_TRUE(form->PanelDelay->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Panel1->isVisibleTo(form.get()));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialogs->shown().at(0).masked);

    form->EditDelayExamid->setText(QString::number(examid));
    form->EditDelayUserid->setText(QStringLiteral("5001"));
    form->MEditDelayCode->setText(QStringLiteral("424242"));
    EXPECT_EQ(form->EditDelExamid->text(), QString::number(examid)); // the twin box follows
    EXPECT_EQ(form->MEditDelCode->text(), QStringLiteral("424242"));
    form->EditDelayMinutes->setText(QStringLiteral("5"));
    form->BitBtn3Click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("資料新增/修改成功!"));
    EXPECT_FALSE(form->PanelDelay->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Panel1->isVisibleTo(form.get()));

    // Leaving the preset keeps the panel shut.
    dialogs->answerText(QStringLiteral("****"));
    form->MenuDeleteLogClick();
    EXPECT_FALSE(form->PanelDeleteLog->isVisibleTo(form.get()));
    dialogs->answerText(QStringLiteral("proctor-77"));
    form->MenuDeleteLogClick();
    EXPECT_TRUE(form->PanelDeleteLog->isVisibleTo(form.get()));
    // The boxes of this panel still hold what was typed into their twins on the delay panel. The
    // search finds no row, and the form then empties the exam and user ids but keeps the code.
    form->BitBtn2Click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("目前找不到資料"));
    EXPECT_TRUE(form->EditDelExamid->text().isEmpty());
    EXPECT_TRUE(form->EditDelUserid->text().isEmpty());
    EXPECT_EQ(form->MEditDelCode->text(), QStringLiteral("424242"));
    form->LinkPanelQuitClick();
    EXPECT_TRUE(form->Panel1->isVisibleTo(form.get()));
}

XUMEXAM_ON_BOTH_BACKENDS(LoginFormTest);

} // namespace
