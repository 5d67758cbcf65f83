/*
 * Tests the password reset from finding the user by id and identity to mailing a new password,
 * with a real mail account receiving what the server sends. One PasswordReset object carries the
 * user from findUser to mailNewPassword, so the calls belong in that order. mailNewPassword takes
 * a callback that it runs only when no usable address is on file. A second fixture gives the
 * server a mail port that takes no connection, to show what a failed mail leaves behind.
 */
#include "PasswordReset.h"
#include "Login.h"
#include "LoopbackSocket.h"
#include "PasswordSubstitution.h"
#include "ServerMailAccount.h"
#include "SessionFixture.h"

#include <QRegularExpression>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// Follows the mail's markup to the letter, including the two blanks after "font"; the group
// captures the six digits.
const QRegularExpression kMailedPassword(QStringLiteral("<font  size=\"4\" color=\"red\">(\\d{6})</font>"));

QString mailedPassword(const QString &text)
{
    // Without a match this is an empty string, which the caller has to check for.
    return kMailedPassword.match(text).captured(1);
}

// The server mails through a real mail server.
class PasswordResetTest : public SessionFixture
{
protected:
    QStringList serverArguments() const override { return mail.serverArguments(); }

    // No address is ever asked unless a test says so.
    static QString noAddress()
    {
        // Makes the test fail if the callback is run at all, whatever becomes of the empty answer.
        ADD_FAILURE() << "an address was asked";
        return {};
    }

    // Mutable so that serverArguments(), which is const, can use the account as a non-const
    // object.
    mutable ServerMailAccount mail;
};

TEST_P(PasswordResetTest, AStudentGetsInWithTheIdentityThenAMailedPasswordThatWorks)
{
    UserRow student;
    student.userid = QStringLiteral("5001");
    student.storedPassword = PasswordSubstitution::substituteDigits(QStringLiteral("oldpass99"));
    student.email = QStringLiteral(" s5001@cl.edu.tw ");
    student.username = QStringLiteral("<王&小明>");
    student.depname = QStringLiteral(" 護理學系 ");
    addUser(student);

    // The second round starts from the password mailed in the first, so it shows that a reset can
    // be repeated.
    for (int reset = 1; reset <= 2; ++reset) {
        SCOPED_TRACE(reset);
        PasswordReset passwordReset(context());
        const PasswordReset::Result found = passwordReset.findUser(QStringLiteral(" 5001 "), student.sid);
        EXPECT_EQ(found.step, PasswordReset::LoggedIn);
        // For a student, findUser alone already sets the password to the identity and logs the
        // user in; the session below holds that same value as UserPw.
        EXPECT_TRUE(takesPassword(student.userid, student.sid));
        EXPECT_EQ(CM1->UserRole, 1);
        EXPECT_EQ(CM1->UserID, student.userid);
        EXPECT_EQ(CM1->UserPw, student.sid);
        EXPECT_EQ(CM1->UserName, student.username);
        EXPECT_EQ(CM1->Userdept, QStringLiteral("護理學系"));
        EXPECT_EQ(CM1->ExamYear, 112);
        EXPECT_EQ(CM1->ExamSemester, 2);

        // The address on file is used, so the callback must not run. The blanks stored around it
        // are trimmed before mailing.
        const PasswordReset::Result mailed = passwordReset.mailNewPassword(noAddress);
        EXPECT_EQ(mailed.step, PasswordReset::Mailed);
        EXPECT_EQ(mailed.message, QStringLiteral("新密碼已成功送至 s5001@cl.edu.tw"));
        const QVector<ReceivedMail> received = mail.received();
        // The account keeps earlier mails, so the count equals the round and the newest is last.
        ASSERT_EQ(received.size(), reset);
        const ReceivedMail &sent = received.last();
        EXPECT_EQ(sent.recipients, QStringList{"s5001@cl.edu.tw"});
        EXPECT_EQ(sent.subject, QStringLiteral("澄嵐大電腦考試測驗系統--密碼通知"));
        EXPECT_TRUE(sent.from.contains(QStringLiteral("ZOTA"))) << sent.from.toStdString();
        ASSERT_EQ(sent.parts.size(), 1);
        EXPECT_EQ(sent.parts[0].charset.toLower(), QStringLiteral("big5"));
        EXPECT_EQ(sent.parts[0].transferEncoding.toLower(), QStringLiteral("quoted-printable"));
        // Each mail holds only its own lines.
        const QStringList lines = htmlOf(sent).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 11) << htmlOf(sent).toStdString();
        EXPECT_EQ(lines.first(), QStringLiteral("<Html>"));
        EXPECT_EQ(lines.last(), QStringLiteral("</Html>"));
        EXPECT_EQ(lines.filter(kMailedPassword).size(), 1);
        // The name is escaped for HTML, so the brackets and the ampersand in it arrive as text
        // instead of markup.
        EXPECT_EQ(lines.at(2), QStringLiteral("<p>&lt;王&amp;小明&gt; 你好: </p>"));
        const QString newPassword = mailedPassword(lines.at(3));
        ASSERT_FALSE(newPassword.isEmpty()) << lines.at(3).toStdString();
        // The range keeps the password at six digits, which is also what the pattern above needs
        // to find it.
        EXPECT_GE(newPassword.toInt(), 100000);
        EXPECT_LE(newPassword.toInt(), 999998);
        EXPECT_TRUE(takesPassword(student.userid, newPassword));
        // Being short, the mailed password leads to the password change.
        EXPECT_EQ(Login(context()).logIn(student.userid, newPassword).step, Login::OpenPasswordChange);
    }
}

// The server's mail host takes no connection.
class FailedResetMailTest : public PasswordResetTest
{
protected:
    QStringList serverArguments() const override { return mail.serverArguments(closed.port()); }

    // Bound but not listening. As a member it exists before SetUp runs, so its port is known when
    // the server's arguments are put together.
    LoopbackSocket closed{false};
};

TEST_P(FailedResetMailTest, AFailedMailKeepsTheOldPasswordAndTheAddressGiven)
{
    // "無", "No" and an empty field all count as having no address, so the user is asked. A null
    // answer marks the case where the question must not come, while 6003 is asked and answers with
    // nothing.
    const struct
    {
        const char *userid;
        const char *onFile;
        const char *given; // answer to the address question; empty: not asked
        PasswordReset::Step step;
        const char *emailAfter;
    } cases[] = {
        {"6001", "無", "t6001@cl.edu.tw", PasswordReset::NotMailed, "t6001@cl.edu.tw"},
        {"6002", "No", " t6002@cl.edu.tw ", PasswordReset::NotMailed, "t6002@cl.edu.tw"},
        {"6003", "", "", PasswordReset::NoAddress, ""},
        {"6004", "t6004@cl.edu.tw", nullptr, PasswordReset::NotMailed, "t6004@cl.edu.tw"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.userid);
        UserRow teacher;
        teacher.userid = QString::fromLatin1(c.userid);
        teacher.usertype = QStringLiteral("2");
        teacher.storedPassword = PasswordSubstitution::substituteDigits(QStringLiteral("teach1234"));
        teacher.email = QString::fromUtf8(c.onFile);
        teacher.sid = QStringLiteral("B22334");
        addUser(teacher);

        PasswordReset passwordReset(context());
        // A teacher is only found here, not logged in as the student above is, and the stored
        // password stays as it was.
        EXPECT_EQ(passwordReset.findUser(teacher.userid, teacher.sid).step, PasswordReset::Found);
        int asked = 0;
        const PasswordReset::Result result = passwordReset.mailNewPassword([&] {
            ++asked;
            return QString::fromUtf8(c.given);
        });
        EXPECT_EQ(asked, c.given ? 1 : 0);
        EXPECT_EQ(result.step, c.step);
        // Only a mail that failed has a message; stopping for want of an address returns an empty
        // one.
        EXPECT_EQ(result.message, c.step == PasswordReset::NotMailed
                                      ? QStringLiteral("系統發送Email通知出現錯誤!")
                                      : QString());
        // The old password must still work after the failure, or the user would be locked out by a
        // mail that never came.
        EXPECT_TRUE(takesPassword(teacher.userid, teacher.storedPassword));
        EXPECT_EQ(serverTexts("ExamUserProvider", "Select * from ExamUser where userid = :Q1", "email",
                              {{"Q1", teacher.userid}}),
                  QStringList{QString::fromUtf8(c.emailAfter)});
    }
    EXPECT_TRUE(mail.received().isEmpty());
}

// Runs only the tests written for FailedResetMailTest; GoogleTest does not repeat those of the
// base fixture.
XUMEXAM_ON_BOTH_BACKENDS(FailedResetMailTest);

TEST_P(PasswordResetTest, ABarredOrUnknownUserGetsNoNewPassword)
{
    UserRow barred;
    barred.userid = QStringLiteral("7001");
    barred.storedPassword = QStringLiteral("abcdefgh");
    barred.status = QStringLiteral("0");
    addUser(barred);
    // Being barred shows only when the identity matches. A wrong identity for 7001 gets the same
    // answer as the unknown user 7999.
    const struct
    {
        const char *userid;
        const char *identity;
        PasswordReset::Step step;
        const char *message;
    } cases[] = {
        {"7001", "A12345", PasswordReset::Barred, "你已沒有權限再登入!"},
        {"7999", "A12345", PasswordReset::NotFound, "系統查無你的帳號資料，請洽服務台(分機 5566)!"},
        {"7001", "Z99999", PasswordReset::NotFound, "系統查無你的帳號資料，請洽服務台(分機 5566)!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.userid);
        PasswordReset passwordReset(context());
        const PasswordReset::Result result = passwordReset.findUser(c.userid, c.identity);
        EXPECT_EQ(result.step, c.step);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
    }
    EXPECT_TRUE(mail.received().isEmpty());
    EXPECT_TRUE(takesPassword(barred.userid, barred.storedPassword));
    // The session still belongs to the user the fixture started with, so a refused reset has
    // replaced nothing in it.
    EXPECT_EQ(CM1->UserID, QStringLiteral("05123"));
}

XUMEXAM_ON_BOTH_BACKENDS(PasswordResetTest);

} // namespace
