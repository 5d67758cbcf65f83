/*
 * Tests the login without its form: the ticking server clock, the activation that fetches time and
 * departments, and logIn, which checks the input, asks the server, fills the session in CM1 and
 * names the next step. A Login counts its failed tries, so tests about the count keep one object
 * while others make a new one per case. A step that does not let the user in must leave the
 * session without a user.
 */
#include "Login.h"
#include "LoginClock.h"
#include "MenuRoles.h"
#include "MenuSession.h"
#include "PasswordSubstitution.h"
#include "SessionFixture.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

TEST(LoginClockTest, EachTickAddsOneSecondAndRollsOverAtMidnight)
{
    // The first case rolls over all three fields, 23:59:59 to 0:0:0. The text shows numbers
    // without leading zeros, as in 9 時 : 5 分 8 秒.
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

// The login without its form, against a fresh server; the session starts as nobody's.
class LoginTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // After a skipped or failed base setup the module may not be there to clear.
        if (IsSkipped() || HasFatalFailure())
            return;
        // SessionFixture starts with a user already in the session. Clearing it lets the tests
        // below take an empty UserID as proof that a refused login stored nothing.
        module->UserID.clear();
        module->UserName.clear();
        module->UserPw.clear();
        module->UserRole = 0;
    }
};

TEST_P(LoginTest, ActivationReadsTheServersClockAndTrimmedDepartments)
{
    // The blanks around the first name are there to show that activation trims it.
    insertRows("ExamDeptProvider", {row({{"dept", " 資訊工程學系 "}}), row({{"dept", "護理學系"}})});
    Login login(context());
    const Login::Activation activation = login.activate();
    ASSERT_TRUE(activation.ok);
    EXPECT_EQ(activation.serverTime.hour(), 9);
    EXPECT_EQ(activation.serverTime.minute(), 0);
    EXPECT_EQ(activation.departments, QStringList({"資訊工程學系", "護理學系"}));

    server->stop();
    EXPECT_FALSE(login.activate().ok);
}

TEST_P(LoginTest, PasswordLengthDecidesSubstitutionSessionAndTheNextForm)
{
    // The cases sit on both sides of two limits. Six characters are stored as typed and lead to
    // the password change; seven are stored substituted but still lead to the change; eight are
    // substituted and open the menu. The last user has no department and gets the fallback name
    // for teachers and staff.
    const struct
    {
        const char *userid;
        const char *typedId;
        const char *typed;
        bool substituted;
        const char *depname;
        const char *userdept;
        Login::Step step;
    } cases[] = {
        {"2001", "2001", "ab1234", false, "護理學系", "護理學系", Login::OpenPasswordChange},
        {"2002", " 2002 ", "ab12345", true, "護理學系", "護理學系", Login::OpenPasswordChange},
        {"2003", "2003", "ab123456", true, "", "澄嵐教師/職員", Login::OpenMenu},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        UserRow user;
        user.userid = QString::fromLatin1(c.userid);
        // The row holds the password in the form logIn has to look for, so a login that
        // substituted at the wrong length would find no match.
        user.storedPassword = c.substituted ? PasswordSubstitution::substituteDigits(typed) : typed;
        user.usertype = QStringLiteral("2");
        user.depname = QString::fromUtf8(c.depname);
        addUser(user);

        Login login(context());
        const Login::Result result = login.logIn(QString::fromLatin1(c.typedId), typed);
        EXPECT_EQ(result.step, c.step);
        EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
        EXPECT_EQ(CM1->UserID, user.userid); // trimmed
        // The session keeps the stored form of the password, not what was typed.
        EXPECT_EQ(CM1->UserPw, user.storedPassword);
        EXPECT_EQ(CM1->UserName, user.username);
        EXPECT_EQ(CM1->TeacherName, user.username);
        EXPECT_EQ(CM1->UserEmail, user.email);
        EXPECT_EQ(CM1->UserRole, 2);
        EXPECT_EQ(CM1->Userdept, QString::fromUtf8(c.userdept));
        EXPECT_EQ(CM1->ExamYear, 112);
        EXPECT_EQ(CM1->ExamSemester, 2);
        EXPECT_EQ(environment->workstation().displayModes().last(), QSize(1024, 768));
        // Each case has a user of its own, so exactly one login event is expected, with no traces
        // of the cases before.
        EXPECT_EQ(trackEvents(user.userid), QStringList{"Login: IP: 10.20.30.40"});
        EXPECT_EQ(login.failedLogins(), 0);
    }
}

TEST_P(LoginTest, AUserOfAnotherTypeLogsInToAnEmptyMenuThatRecordsTheLogout)
{
    for (const char *type : {"6", "0", ""}) {
        SCOPED_TRACE(type);
        // The length of the type goes into the id to keep the ids distinct even for the empty
        // type: "6" gives 7016, "0" gives 7010 and "" gives 700.
        const QString userid = QStringLiteral("70") + QString::number(QString::fromLatin1(type).size()) +
                               QString::fromLatin1(type);
        addUser(userid, QString::fromLatin1(type), QStringLiteral("abcdefgh"));
        const Login::Result result = Login(context()).logIn(userid, QStringLiteral("abcdefgh"));
        EXPECT_EQ(result.step, Login::OpenMenu) << result.message.toStdString();
        // A type without menu entries is no reason to refuse the login; the menu opens empty, and
        // leaving it still records the logout.
        EXPECT_TRUE(MenuRoles::entries(CM1->UserRole).isEmpty());
        MenuSession(context()).logOut();
        EXPECT_EQ(trackEvents(userid), QStringList({"Login: IP: 10.20.30.40", "登出"}));
    }
}

TEST_P(LoginTest, TheWordNullInThatCaseAndEmptyBoxesAreRefusedBeforeAnyQuery)
{
    // Only NULL, null and Null are refused. This user's password has the same letters as nuLL,
    // which must pass, as the last line of the test shows.
    addUser("3002", "1", PasswordSubstitution::substituteDigits("abnuLL12"));
    const auto modesBefore = environment->workstation().displayModes().size();
    // The word is looked for in the id as well as the password ("30null"). Boxes holding only
    // blanks or tabs are ignored without any message, which is a different outcome from a refused
    // format.
    const struct
    {
        const char *id;
        const char *password;
        Login::Step step;
    } refused[] = {
        {"3001", "abNULL12", Login::RefusedFormat}, {"3001", "abnull12", Login::RefusedFormat},
        {"3001", "abNull12", Login::RefusedFormat}, {"30null", "abcdefgh", Login::RefusedFormat},
        {"  ", "abcdefgh", Login::Ignored},         {"3001", " \t ", Login::Ignored},
    };
    Login login(context());
    for (const auto &c : refused) {
        SCOPED_TRACE(c.password);
        const Login::Result result = login.logIn(QString::fromLatin1(c.id), QString::fromLatin1(c.password));
        EXPECT_EQ(result.step, c.step);
        EXPECT_EQ(result.message, c.step == Login::RefusedFormat
                                      ? QStringLiteral("輸入資料格式不符!\nData format is incorrect!")
                                      : QString());
    }
    EXPECT_EQ(login.failedLogins(), 0);
    // The display is switched just before the server is asked.
    EXPECT_EQ(environment->workstation().displayModes().size(), modesBefore);
    EXPECT_TRUE(CM1->UserID.isEmpty());

    // The refusals leave nothing behind in the Login: the same object accepts the next good input.
    EXPECT_EQ(login.logIn("3002", "abnuLL12").step, Login::OpenMenu);
}

TEST_P(LoginTest, ABarredUserIsNotCountedAndTheFourthFailureEndsTheRun)
{
    UserRow barred;
    barred.userid = QStringLiteral("4001");
    barred.storedPassword = QStringLiteral("abcdefgh");
    barred.status = QStringLiteral("0");
    addUser(barred);
    Login login(context());

    // Barred is the answer only when the password is right. The same user with a wrong password,
    // further down, gets the ordinary failure and is counted.
    const Login::Result barredResult = login.logIn(barred.userid, barred.storedPassword);
    EXPECT_EQ(barredResult.step, Login::Barred);
    EXPECT_EQ(barredResult.message, QStringLiteral("你已沒有權限再登入!"));
    EXPECT_EQ(login.failedLogins(), 0);
    // Nothing of the session is the barred user's.
    EXPECT_TRUE(CM1->UserID.isEmpty());
    EXPECT_TRUE(trackEvents(barred.userid).isEmpty());

    // The same Login is used for all four tries because the count lives in it. The fourth changes
    // the step, while the message stays the same as for the first three.
    const Login::Step expected[] = {Login::Failed, Login::Failed, Login::Failed, Login::TooManyFailures};
    for (int failure = 1; failure <= 4; ++failure) {
        const Login::Result result = login.logIn(barred.userid, QStringLiteral("wrong-password"));
        EXPECT_EQ(result.step, expected[failure - 1]) << failure;
        EXPECT_EQ(result.message, QStringLiteral("登入資料不符，請重新輸入登入資料!"));
        EXPECT_EQ(login.failedLogins(), failure);
    }
    EXPECT_TRUE(CM1->UserID.isEmpty());
}

TEST_P(LoginTest, AServerThatIsGoneIsReportedAndNotCounted)
{
    server->stop();
    Login login(context());
    const Login::Result result = login.logIn("5001", "abcdefgh");
    // An unreachable server has a step of its own, so it cannot use up one of the user's tries.
    EXPECT_EQ(result.step, Login::ServerError);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(login.failedLogins(), 0);
    EXPECT_TRUE(CM1->UserID.isEmpty());
}

XUMEXAM_ON_BOTH_BACKENDS(LoginTest);

} // namespace
