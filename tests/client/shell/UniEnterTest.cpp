#include "UniEnter.h"
#include "ClientModuleUnit1.h"
#include "dialogs/ModalInterceptor.h"
#include "dialogs/ScriptedDialogs.h"
#include "LoginClock.h"
#include "mail/SmtpMailTransport.h"
#include "ModuleFixture.h"
#include "PasswordSubstitution.h"
#include "RecordingMailTransport.h"
#include "SmtpTestPeer.h"
#include "TestClientEnvironment.h"
#include "TestRows.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTimer>

using namespace xumexam;
using namespace xumexam::test;

namespace {

TEST(LoginClockTest, EachTickAddsOneSecondAndRollsOverAtMidnight)
{
    const struct
    {
        QTime from;
        int hour, minute, second;
        const char *text;
    } cases[] = {
        {QTime(23, 59, 59), 0, 0, 0, "伺服器時間: 0 時 : 0 分 0 秒"},
        {QTime(9, 59, 59), 10, 0, 0, "伺服器時間: 10 時 : 0 分 0 秒"},
        {QTime(9, 5, 59), 9, 6, 0, "伺服器時間: 9 時 : 6 分 0 秒"},
        {QTime(9, 5, 7), 9, 5, 8, "伺服器時間: 9 時 : 5 分 8 秒"},
    };
    for (const auto &c : cases) {
        LoginClock clock;
        clock.setTime(c.from);
        clock.tick();
        EXPECT_EQ(clock.hour(), c.hour) << c.text;
        EXPECT_EQ(clock.minute(), c.minute) << c.text;
        EXPECT_EQ(clock.second(), c.second) << c.text;
        EXPECT_EQ(clock.text(), QString::fromUtf8(c.text));
    }
}

// A user row of the test server; what a test does not set is an ordinary student's.
struct UserRow
{
    QString userid;
    QString storedPassword;
    QString usertype = QStringLiteral("1");
    QString status = QStringLiteral("1");
    QString depname = QStringLiteral("資訊工程學系");
    QString email = QStringLiteral("student@cl.edu.tw");
    QString sid = QStringLiteral("A12345");
    QString username = QStringLiteral("王小明");
};

// The login form on a data module connected to a fresh server whose clock stands at
// 2024-02-01 09:00; forms it opens modally are recorded and closed again.
class LoginFormTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        QVariantMap settings = moreSettings();
        settings.insert("office/helpDeskExtension", "5566");
        startModule({}, settings);
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(environment->settings().setProctorPassword(QStringLiteral("proctor-77")));
        form = std::make_unique<TFEnter>();
        FEnter = form.get();
        form->show();
    }

    virtual QVariantMap moreSettings() const { return {}; }

    void TearDown() override
    {
        form.reset();
        FEnter = nullptr;
        ModuleFixture::TearDown();
    }

    void addUser(const UserRow &user)
    {
        insertRows("ExamUserProvider", {row({{"userid", user.userid},
                                             {"username", user.username},
                                             {"usertype", user.usertype},
                                             {"userpwd", user.storedPassword},
                                             {"email", user.email},
                                             {"sid", user.sid},
                                             {"status", user.status},
                                             {"depname", user.depname}})});
    }

    // An exam with its code; returns its id.
    int addExam(int examidkey)
    {
        insertRows(
            "XumexamidProvider",
            {row(
                {{"examyear", 112}, {"coursename", "計算機概論"}, {"Examidkey", examidkey}, {"isopen", 1}})});
        return serverColumn("XumexamidProvider", "Select * from XumExamid where Examidkey = :Q1", "examid",
                            {{"Q1", examidkey}})
            .value(0)
            .toInt();
    }

    QString storedPassword(const QString &userid)
    {
        return serverColumn("ExamUserProvider", "Select * from ExamUser where userid = :Q1", "userpwd",
                            {{"Q1", userid}})
            .value(0)
            .toString();
    }

    void logIn(const QString &id, const QString &password)
    {
        form->Edit1->setText(id);
        form->MEdit1->setText(password);
        form->BitBtn1Click();
    }

    // The proctor password answered at the first ask.
    void unlock(void (TFEnter::*menuEntry)())
    {
        dialogs.answerText(QStringLiteral("proctor-77"));
        (form.get()->*menuEntry)();
    }

    ScriptedDialogs dialogs{[](const QString &message) { ADD_FAILURE() << message.toStdString(); }};
    RecordingMailTransport mail;
    // Class names of the forms opened modally, in order.
    QStringList opened;
    std::function<void(QDialog &)> whileOpen;
    ModalInterceptor interceptor{[this](QDialog &shown) {
        opened << QString::fromLatin1(shown.metaObject()->className());
        if (whileOpen)
            whileOpen(shown);
    }};
    std::unique_ptr<TFEnter> form;
};

TEST_P(LoginFormTest, CreationAndActivationTakeTheServersClockAndDepartments)
{
    EXPECT_EQ(form->size(), QSize(524, 399));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("®登入(V5.0 2019-01) | ") + CM1->ConnAP);
    EXPECT_EQ(CM1->StrUpdate, QByteArray("V4.05 2017-09-11"));
    EXPECT_EQ(form->LabelIP->text(), QStringLiteral("IP: 10.20.30.40"));
    EXPECT_EQ(environment->workstation().displayModes().value(0), QSize(1024, 768));
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 1000);
    EXPECT_EQ(form->EditClock->text(), QStringLiteral("伺服器時間: 0 時 : 0 分 1 秒"));
    EXPECT_FALSE(form->ListBox1->isVisible());

    insertRows("ExamDeptProvider", {row({{"dept", " 資訊工程學系 "}}), row({{"dept", "護理學系"}})});
    ASSERT_TRUE(form->FormActivate());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->Clock.hour(), 9);
    EXPECT_EQ(form->Clock.minute(), 0);
    QStringList departments;
    for (int i = 0; i < form->ListBox1->count(); ++i)
        departments << form->ListBox1->item(i)->text();
    EXPECT_EQ(departments, QStringList({"資訊工程學系", "護理學系"}));

    // Without a server the activation gives up after its bounded attempts, with one message.
    server->stop();
    EXPECT_FALSE(form->FormActivate());
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_P(LoginFormTest, PasswordLengthDecidesSubstitutionAndTheFormThatOpens)
{
    const struct
    {
        const char *userid;
        const char *typed;
        bool substituted;
        const char *depname;
        const char *userdept;
        const char *opens;
    } cases[] = {
        {"2001", "ab1234", false, "護理學系", "護理學系", "TFPw"},
        {"2002", "ab12345", true, "護理學系", "護理學系", "TFPw"},
        {"2003", "ab123456", true, "", "澄嵐教師/職員", "TFManu"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        UserRow user;
        user.userid = QString::fromLatin1(c.userid);
        user.storedPassword = c.substituted ? PasswordSubstitution::substituteDigits(typed) : typed;
        user.usertype = QStringLiteral("2");
        user.depname = QString::fromUtf8(c.depname);
        addUser(user);
        opened.clear();

        logIn(user.userid, typed);
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.opens)});
        EXPECT_EQ(CM1->UserID, user.userid);
        EXPECT_EQ(CM1->UserPw, user.storedPassword);
        EXPECT_EQ(CM1->UserName, user.username);
        EXPECT_EQ(CM1->TeacherName, user.username);
        EXPECT_EQ(CM1->UserRole, 2);
        EXPECT_EQ(CM1->Userdept, QString::fromUtf8(c.userdept));
        EXPECT_EQ(CM1->ExamYear, 112);
        EXPECT_EQ(CM1->ExamSemester, 2);
        EXPECT_TRUE(form->Edit1->text().isEmpty());
        EXPECT_TRUE(form->MEdit1->text().isEmpty());
        EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(serverColumn("DSPExamTrack", "Select * from examtrack where userid = :Q1", "Event",
                               {{"Q1", user.userid}})
                      .value(0),
                  QVariant(QStringLiteral("Login: IP: 10.20.30.40")));
    }
    EXPECT_EQ(form->failedLogins(), 0);
}

TEST_P(LoginFormTest, TheWordNullInThatCaseIsRefusedBeforeAnyQuery)
{
    const struct
    {
        const char *userid;
        const char *typed;
    } users[] = {{"3001", "abNULL12"}, {"3002", "abnuLL12"}};
    for (const auto &u : users) {
        UserRow user;
        user.userid = QString::fromLatin1(u.userid);
        user.storedPassword = PasswordSubstitution::substituteDigits(QString::fromLatin1(u.typed));
        addUser(user);
    }
    const auto modesBefore = environment->workstation().displayModes().size();

    logIn(QStringLiteral("3001"), QStringLiteral("abNULL12"));
    EXPECT_EQ(dialogs.texts(), QStringList{"輸入資料格式不符!\nData format is incorrect!"});
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_TRUE(form->MEdit1->text().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(form->failedLogins(), 0);
    // The display is switched just before the server is asked.
    EXPECT_EQ(environment->workstation().displayModes().size(), modesBefore);

    logIn(QStringLiteral("3002"), QStringLiteral("abnuLL12"));
    EXPECT_EQ(opened, QStringList{"TFManu"});
}

TEST_P(LoginFormTest, ABarredUserIsNotCountedAndTheFourthFailureClosesTheForm)
{
    UserRow barred;
    barred.userid = QStringLiteral("4001");
    barred.storedPassword = QStringLiteral("abcdefgh");
    barred.status = QStringLiteral("0");
    addUser(barred);

    logIn(barred.userid, barred.storedPassword);
    EXPECT_EQ(dialogs.texts(), QStringList{"你已沒有權限再登入!"});
    EXPECT_EQ(form->failedLogins(), 0);
    EXPECT_TRUE(opened.isEmpty());

    for (int failure = 1; failure <= 3; ++failure) {
        logIn(barred.userid, QStringLiteral("wrong-password"));
        EXPECT_EQ(form->failedLogins(), failure);
        EXPECT_TRUE(form->isVisible()) << failure;
    }
    logIn(barred.userid, QStringLiteral("wrong-password"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dialogs.texts().count(QStringLiteral("登入資料不符，請重新輸入登入資料!")), 4);
    EXPECT_EQ(environment->workstation().displayModes().last(), QSize(1920, 1080));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_P(LoginFormTest, AStudentsResetLogsInWithTheIdentityAndMailsAPasswordThatWorks)
{
    UserRow student;
    student.userid = QStringLiteral("5001");
    student.storedPassword = PasswordSubstitution::substituteDigits(QStringLiteral("oldpass99"));
    student.email = QStringLiteral(" s5001@cl.edu.tw ");
    student.username = QStringLiteral("<王&小明>");
    addUser(student);

    QString passwordInMenu;
    whileOpen = [&](QDialog &) { passwordInMenu = storedPassword(student.userid); };
    // What the server holds while the mail goes out.
    QString passwordWhileSending;
    mail.onSend = [&](const MailMessage &) { passwordWhileSending = storedPassword(student.userid); };
    const auto reset = [&] {
        dialogs.answerText(student.userid);
        dialogs.answerText(student.sid);
        dialogs.answerYes();
        form->LinkForgetClick();
    };
    const QRegularExpression mailedPassword(
        QStringLiteral("<font  size=\"4\" color=\"red\">(\\d{6})</font>"));

    reset();
    EXPECT_EQ(opened, QStringList{"TFManu"});
    EXPECT_EQ(passwordInMenu, student.sid);
    EXPECT_EQ(CM1->UserRole, 1);
    EXPECT_EQ(CM1->UserID, student.userid);
    EXPECT_EQ(CM1->UserPw, student.sid);
    ASSERT_EQ(mail.sent().size(), 1);
    const MailMessage &first = mail.sent().at(0);
    EXPECT_EQ(first.recipient, QStringLiteral("s5001@cl.edu.tw"));
    EXPECT_EQ(first.subject, QStringLiteral("澄嵐大電腦考試測驗系統--密碼通知"));
    EXPECT_EQ(first.contentType, QStringLiteral("Text/html"));
    ASSERT_EQ(first.bodyLines.size(), 11);
    EXPECT_EQ(first.bodyLines.at(2), QStringLiteral("<p>&lt;王&amp;小明&gt; 你好: </p>"));
    const QString firstPassword = mailedPassword.match(first.bodyLines.at(3)).captured(1);
    ASSERT_FALSE(firstPassword.isEmpty()) << first.bodyLines.at(3).toStdString();
    EXPECT_GE(firstPassword.toInt(), 100000);
    EXPECT_LE(firstPassword.toInt(), 999998);
    EXPECT_EQ(passwordWhileSending, firstPassword);
    EXPECT_EQ(storedPassword(student.userid), firstPassword);
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("新密碼已成功送至 s5001@cl.edu.tw")));

    // The mailed password logs in; being short, it leads to the password change.
    opened.clear();
    whileOpen = nullptr;
    logIn(student.userid, firstPassword);
    EXPECT_EQ(opened, QStringList{"TFPw"});

    reset();
    ASSERT_EQ(mail.sent().size(), 2);
    const QStringList &second = mail.sent().at(1).bodyLines;
    ASSERT_EQ(second.size(), 11);
    const QString secondPassword = mailedPassword.match(second.at(3)).captured(1);
    EXPECT_EQ(storedPassword(student.userid), secondPassword);
    EXPECT_EQ(second.filter(mailedPassword).size(), 1);
    EXPECT_EQ(second.first(), QStringLiteral("<Html>"));
    EXPECT_EQ(second.last(), QStringLiteral("</Html>"));
}

TEST_P(LoginFormTest, AFailedMailKeepsTheOldPassword)
{
    UserRow teacher;
    teacher.userid = QStringLiteral("6001");
    teacher.usertype = QStringLiteral("2");
    teacher.storedPassword = PasswordSubstitution::substituteDigits(QStringLiteral("teach1234"));
    teacher.email = QStringLiteral("無");
    teacher.sid = QStringLiteral("B22334");
    addUser(teacher);
    mail.failWith(QStringLiteral("connection refused"));

    dialogs.answerText(teacher.userid);
    dialogs.answerText(teacher.sid);
    dialogs.answerYes();
    dialogs.answerText(QStringLiteral("t6001@cl.edu.tw"));
    form->LinkForgetClick();
    EXPECT_TRUE(opened.isEmpty()); // only students get in at once
    EXPECT_EQ(mail.failedCount(), 1);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("系統發送Email通知出現錯誤!"));
    EXPECT_EQ(storedPassword(teacher.userid), teacher.storedPassword);
    EXPECT_EQ(serverColumn("ExamUserProvider", "Select * from ExamUser where userid = :Q1", "email",
                           {{"Q1", teacher.userid}})
                  .value(0),
              QVariant(QStringLiteral("t6001@cl.edu.tw")));

    logIn(teacher.userid, QStringLiteral("teach1234"));
    EXPECT_EQ(opened, QStringList{"TFManu"});
}

TEST_P(LoginFormTest, AResetIsRefusedToABarredOrUnknownUser)
{
    UserRow barred;
    barred.userid = QStringLiteral("7001");
    barred.storedPassword = QStringLiteral("abcdefgh");
    barred.status = QStringLiteral("0");
    addUser(barred);

    dialogs.answerText(barred.userid);
    dialogs.answerText(barred.sid);
    form->LinkForgetClick();
    dialogs.answerText(QStringLiteral("7999"));
    dialogs.answerText(barred.sid);
    form->LinkForgetClick();
    // Leaving the preset ends the reset at once.
    dialogs.answerText(QStringLiteral("******"));
    form->LinkForgetClick();

    ASSERT_EQ(dialogs.texts().size(), 7);
    EXPECT_EQ(dialogs.texts().at(2), QStringLiteral("你已沒有權限再登入!"));
    EXPECT_TRUE(dialogs.texts().at(5).contains(QStringLiteral("5566")))
        << dialogs.texts().at(5).toStdString();
    EXPECT_TRUE(mail.sent().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(storedPassword(barred.userid), barred.storedPassword);
}

TEST_P(LoginFormTest, ExtraTimeEnteredTwiceLeavesOneDelayRow)
{
    const int examid = addExam(424242);
    dialogs.answerText(QStringLiteral("not-the-password"));
    unlock(&TFEnter::MenuDelayClick);
    EXPECT_TRUE(form->PanelDelay->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Panel1->isVisibleTo(form.get()));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    form->EditDelayExamid->setText(QString::number(examid));
    form->EditDelayUserid->setText(QStringLiteral("5001"));
    form->MEditDelayCode->setText(QStringLiteral("424242"));
    EXPECT_EQ(form->EditDelExamid->text(), QString::number(examid)); // the twin box follows
    form->BitBtn3Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("資料填寫不完全!"));

    form->EditDelayMinutes->setText(QStringLiteral("5"));
    form->BitBtn3Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("資料新增/修改成功!"));
    EXPECT_FALSE(form->PanelDelay->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Panel1->isVisibleTo(form.get()));
    form->BitBtn3Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("資料新增/修改成功!"));

    // A row the server refuses gets no success message.
    int refused = 0;
    module->showUpdateError = [&](ReconcileError &) {
        ++refused;
        return ReconcileAction::Cancel;
    };
    CM1->CDSExamDelay->afterPost = [&](ClientDataSet &) {
        EXPECT_TRUE(
            client->execute("ExamDelayProvider", "Delete from ExamDelay where Userid = :Q1", {{"Q1", "5001"}})
                .ok());
    };
    const auto shownBefore = dialogs.texts().size();
    form->EditDelayMinutes->setText(QStringLiteral("7"));
    form->BitBtn3Click();
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(dialogs.texts().size(), shownBefore);
    CM1->CDSExamDelay->afterPost = nullptr;
    form->EditDelayMinutes->setText(QStringLiteral("5"));
    form->BitBtn3Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("資料新增/修改成功!"));

    form->MEditDelayCode->setText(QStringLiteral("111111"));
    form->BitBtn3Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("資料有誤!"));

    const QVector<Param> key{{"Q1", "5001"}, {"Q2", examid}};
    const char *delays = "Select * from ExamDelay where (Userid = :Q1) and (Examid = :Q2)";
    EXPECT_EQ(serverColumn("ExamDelayProvider", delays, "ExamDelayTime", key), QVariantList{5});
    EXPECT_EQ(serverColumn("ExamDelayProvider", delays, "ExamCode", key), QVariantList{424242});
}

TEST_P(LoginFormTest, LoginRecordsGoOnlyWithTheExamsCode)
{
    const int examid = addExam(515151);
    const QDateTime at(QDate(2024, 2, 1), QTime(8, 55));
    insertRows("DSPExamLog", {row({{"Examid", examid}, {"Userid", 5001}, {"logdate", at}, {"logkey", 1}}),
                              row({{"Examid", examid}, {"Userid", 5001}, {"logdate", at}, {"logkey", 2}}),
                              row({{"Examid", examid}, {"Userid", 5002}, {"logdate", at}, {"logkey", 3}})});
    const auto entriesOf = [&](int userid) {
        return serverColumn("DSPExamLog", "Select * From ExamLog Where Examid = :Q1 and Userid = :Q2",
                            "logkey", {{"Q1", examid}, {"Q2", userid}})
            .size();
    };
    unlock(&TFEnter::MenuDeleteLogClick);
    EXPECT_TRUE(form->PanelDeleteLog->isVisibleTo(form.get()));

    form->EditDelExamid->setText(QString::number(examid));
    form->EditDelUserid->setText(QStringLiteral("5001"));
    form->MEditDelCode->setText(QStringLiteral("111111"));
    form->BitBtn2Click();
    EXPECT_EQ(entriesOf(5001), 2);
    EXPECT_EQ(dialogs.texts().size(), 1); // the password box only
    EXPECT_TRUE(form->PanelDeleteLog->isVisibleTo(form.get()));

    // A row the server refuses: nothing is deleted and no message says otherwise.
    int refused = 0;
    module->showUpdateError = [&](ReconcileError &) {
        ++refused;
        return ReconcileAction::Cancel;
    };
    CM1->CDSExamLog->beforeDelete = [&](ClientDataSet &) {
        EXPECT_TRUE(client->execute("DSPExamLog", "Delete from ExamLog where logkey = 1").ok());
    };
    form->MEditDelCode->setText(QStringLiteral("515151"));
    form->BitBtn2Click();
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(entriesOf(5001), 1); // only what was taken away behind its back
    EXPECT_EQ(dialogs.texts().size(), 1);
    CM1->CDSExamLog->beforeDelete = nullptr;

    form->BitBtn2Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("考生登入試卷編號: %1 紀錄已刪除").arg(examid));
    EXPECT_EQ(entriesOf(5001), 0);
    EXPECT_EQ(entriesOf(5002), 1);
    EXPECT_EQ(CM1->examidkey, 515151);
    EXPECT_FALSE(form->PanelDeleteLog->isVisibleTo(form.get()));

    form->BitBtn2Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("目前找不到資料"));
    EXPECT_TRUE(form->EditDelExamid->text().isEmpty());
    EXPECT_TRUE(form->EditDelUserid->text().isEmpty());
}

// The reset mail through the real transport and a real mail server.
class ResetMailTest : public LoginFormTest
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(peer.start(QStringLiteral("exam-office"), QStringLiteral("mail-secret"), &error))
            << error.toStdString();
        LoginFormTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        smtp = std::make_unique<SmtpMailTransport>(environment->settings());
        previousTransport = MailTransport::setCurrent(smtp.get());
    }
    void TearDown() override
    {
        if (smtp)
            MailTransport::setCurrent(previousTransport);
        LoginFormTest::TearDown();
    }
    QVariantMap moreSettings() const override
    {
        return {{"mail/host", "localhost"},        {"mail/port", peer.port()},
                {"mail/user", "exam-office"},      {"mail/password", "mail-secret"},
                {"mail/sender", "exam@cl.edu.tw"}, {"mail/caFile", peer.certificateFile()}};
    }

    SmtpTestPeer peer;
    std::unique_ptr<SmtpMailTransport> smtp;
    MailTransport *previousTransport = nullptr;
};

TEST_P(ResetMailTest, EachResetMailHoldsOnlyItsOwnLinesInBig5QuotedPrintable)
{
    UserRow teacher;
    teacher.userid = QStringLiteral("7001");
    teacher.usertype = QStringLiteral("2");
    teacher.storedPassword = PasswordSubstitution::substituteDigits(QStringLiteral("teacher2024"));
    teacher.email = QStringLiteral("t7001@cl.edu.tw");
    teacher.username = QStringLiteral("陳老師");
    addUser(teacher);
    const QRegularExpression mailedPassword(
        QStringLiteral("<font  size=\"4\" color=\"red\">(\\d{6})</font>"));
    for (int reset = 1; reset <= 2; ++reset) {
        dialogs.answerText(teacher.userid);
        dialogs.answerText(teacher.sid);
        dialogs.answerYes();
        form->LinkForgetClick();
        const QVector<ReceivedMail> received = peer.receivedMail();
        ASSERT_EQ(received.size(), reset);
        const ReceivedMail &mail = received.last();
        EXPECT_EQ(mail.subject, QStringLiteral("澄嵐大電腦考試測驗系統--密碼通知"));
        EXPECT_EQ(mail.recipients, QStringList{"t7001@cl.edu.tw"});
        EXPECT_TRUE(mail.from.contains(QStringLiteral("ZOTA"))) << mail.from.toStdString();
        ASSERT_EQ(mail.parts.size(), 1);
        EXPECT_EQ(mail.parts[0].charset.toLower(), QStringLiteral("big5"));
        EXPECT_EQ(mail.parts[0].transferEncoding.toLower(), QStringLiteral("quoted-printable"));
        const QString body = mail.parts[0].text;
        EXPECT_EQ(body.count(QStringLiteral("<Html>")), 1);
        EXPECT_TRUE(body.contains(QStringLiteral("陳老師 你好")));
        const auto match = mailedPassword.match(body);
        ASSERT_TRUE(match.hasMatch()) << body.toStdString();
        EXPECT_EQ(storedPassword(teacher.userid), match.captured(1));
    }
}

XUMEXAM_ON_BOTH_BACKENDS(ResetMailTest);

XUMEXAM_ON_BOTH_BACKENDS(LoginFormTest);

} // namespace
