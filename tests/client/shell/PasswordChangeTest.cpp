/*
 * Runs the password-change use case against a live test server, without any window. Each
 * PasswordChange is built from the fixture's context, so it works on the same module fields
 * (UserRole, UserPw, ExamYear) that the tests set beforehand and inspect afterwards. One path is
 * change(), which checks, stores and logs in again; the other is findStudent(), then
 * storeStudentPassword() on the same object once the answer is yes. Outcomes are judged by the
 * returned step and message, and by asking the server whether it takes the expected stored form.
 */
#include "PasswordChange.h"
#include "PasswordSubstitution.h"
#include "SessionFixture.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

class PasswordChangeTest : public SessionFixture
{
};

TEST_P(PasswordChangeTest, TheFormNamesTheUserRemindsOfShortPasswordsAndOffersStudentsToTheOffice)
{
    // The reminder follows the password's length and the office right follows the role: "abcdefg"
    // (7) is reminded and "abcdefgh" (8) is not, while roles 4 and 5 get the right with a long and
    // a short password alike.
    const struct
    {
        int role;
        QString password;
        bool reminded;
        bool studentPasswords;
    } cases[] = {
        {1, "abc123", true, false},   {2, "abcdefg", true, false}, {3, "abcdefgh", false, false},
        {4, "abcdefgh", false, true}, {5, "abc123", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        module->UserRole = c.role;
        module->UserPw = c.password;
        const PasswordChange change(context());
        EXPECT_EQ(change.caption(), QStringLiteral("密碼更改頁面 |  使用者: 王小明 |  學/職號: 05123"));
        EXPECT_EQ(change.reminder(),
                  c.reminded ? QStringLiteral("請立即更改密碼為長度 8 以上之新密碼!") : QString());
        EXPECT_EQ(change.mayChangeStudentPasswords(), c.studentPasswords);
    }
}

TEST_P(PasswordChangeTest, TheNewPasswordIsCheckedThenStoredSubstituted)
{
    // Taken from the table itself, so the cases keep using symbols the substitution knows. The
    // table needs at least two entries, since mid() past the end gives an empty string and
    // "abcdefg" alone would be too short.
    const QString symbol0 = PasswordSubstitution::Symbols.mid(0, 1);
    const QString symbol1 = PasswordSubstitution::Symbols.mid(1, 1);
    // Both stored columns hold the form kept in the user table, not what is typed. An old password
    // of six is compared as typed, a longer one after substitution: typed "oldpass123" matches a
    // row holding apply("oldpass123") but not one holding the raw text. Blanks at the ends are not
    // counted, so "  abcdefg  " has 11 characters yet fails as 7.
    const struct
    {
        const char *name;
        QString stored, oldTyped, newTyped, confirmation;
        PasswordChange::Step step;
        QString message;
        QString storedAfter;
    } cases[] = {
        {"eight letters are stored unchanged, old six compared as typed", "abc123", "abc123", "abcdefgh",
         "abcdefgh", PasswordChange::LoggedIn, "密碼更新成功!", "abcdefgh"},
        {"digits are substituted", "abc123", "abc123", "abcd1234", "abcd1234", PasswordChange::LoggedIn,
         "密碼更新成功!", PasswordSubstitution::substituteDigits("abcd1234")},
        {"one symbol is accepted", "abc123", "abc123", "abcdefg" + symbol0, "abcdefg" + symbol0,
         PasswordChange::LoggedIn, "密碼更新成功!", "abcdefg" + symbol0},
        {"two symbols are refused", "abc123", "abc123", "abcdef" + symbol0 + symbol1,
         "abcdef" + symbol0 + symbol1, PasswordChange::Refused, "密碼僅能含數字及英文字母!", "abc123"},
        {"an old ten compared substituted", PasswordSubstitution::apply("oldpass123"), "oldpass123",
         "newpass99", "newpass99", PasswordChange::LoggedIn, "密碼更新成功!",
         PasswordSubstitution::substituteDigits("newpass99")},
        {"an old ten stored as typed does not match", "oldpass123", "oldpass123", "newpass99", "newpass99",
         PasswordChange::Refused, "資料錯誤!", "oldpass123"},
        {"seven are too short", "abc123", "abc123", "abc1234", "abc1234", PasswordChange::RefusedCleared,
         "新密碼長度不足!!", "abc123"},
        {"blanks do not count towards the length", "abc123", "abc123", "  abcdefg  ", "  abcdefg  ",
         PasswordChange::RefusedCleared, "新密碼長度不足!!", "abc123"},
        {"confirmation differs", "abc123", "abc123", "abcdefgh", "abcdefgx", PasswordChange::RefusedCleared,
         "新密碼不一致!", "abc123"},
        {"wrong old password", "abc123", "abc124", "abcdefgh", "abcdefgh", PasswordChange::Refused,
         "資料錯誤!", "abc123"},
        {"a blank box does nothing", "abc123", "   ", "abcdefgh", "abcdefgh", PasswordChange::Ignored, "",
         "abc123"},
    };
    int user = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Pads the counter to four digits behind a 3, giving 30001 for the first case and 30011
        // for the eleventh, so no case meets a row that another one changed.
        const QString userid = QStringLiteral("3%1").arg(++user, 4, 10, QLatin1Char('0'));
        signIn(userid, 2);
        // Has to follow signIn, because addUser replaces the row of that id which a login may have
        // made.
        addUser(userid, "2", c.stored);
        module->UserPw = c.stored;
        const PasswordChange::Result result =
            PasswordChange(context()).change(c.oldTyped, c.newTyped, c.confirmation);
        EXPECT_EQ(result.step, c.step);
        EXPECT_EQ(result.message, c.message);
        EXPECT_TRUE(takesPassword(userid, c.storedAfter));
        // After a success the session carries the new stored form, for "abcd1234" the substituted
        // one; otherwise it keeps the old one, in step with the row.
        EXPECT_EQ(module->UserPw, c.step == PasswordChange::LoggedIn ? c.storedAfter : c.stored);
    }
}

// The new login needs no login form: the session and the track row are the new login's.
TEST_P(PasswordChangeTest, AChangedPasswordLogsTheUserInAgainWithoutTheLoginForm)
{
    UserRow student;
    student.userid = QStringLiteral("05123");
    student.storedPassword = QStringLiteral("abc123");
    student.depname = QString();
    student.username = QStringLiteral("李大同");
    addUser(student);
    module->UserPw = student.storedPassword;
    // Zeroed so that the role 1 and year 112 expected below can come only from the new login.
    module->UserRole = 0;
    module->ExamYear = 0;

    const PasswordChange::Result result =
        PasswordChange(context()).change("abc123", "newpass99", "newpass99");
    EXPECT_EQ(result.step, PasswordChange::LoggedIn);
    EXPECT_EQ(module->UserPw, PasswordSubstitution::substituteDigits("newpass99"));
    EXPECT_EQ(module->UserName, QStringLiteral("李大同"));
    EXPECT_EQ(module->UserRole, 1);
    EXPECT_EQ(module->Userdept, QStringLiteral("澄嵐教師/職員"));
    EXPECT_EQ(module->ExamYear, 112);
    // The comparison is with the whole list, so the change must log exactly one login, and the
    // fixture's own sign-in must have left no event.
    EXPECT_EQ(trackEvents("05123"), QStringList({"Login: IP: 10.20.30.40"}));
}

// Several rows of one id cannot be set up: the user table's key is the id.
TEST_P(PasswordChangeTest, TheExamOfficeSetsOnlyStudentsPasswords)
{
    signIn(module->UserID, 4);
    addUser("41001", "1", "zzzzzz");
    addUser("20001", "2", "teacherpw");
    // The cases share rows and depend on their order: the first stores a1b2c3, which the second
    // and the last expect to find still there. Ids and passwords are trimmed before they are
    // checked, so " a1b2c3 " meets the required length of 6. These passwords are stored as typed,
    // digits included.
    const struct
    {
        const char *name;
        const char *id;
        const char *password;
        PasswordChange::Step found;
        QString question;
        bool yes;
        QString stored;
        QString userid;
        QString storedAfter; // empty: no such row
    } cases[] = {
        {"a student's password is replaced", "41001", " a1b2c3 ", PasswordChange::Confirm,
         "找到 1 筆學號: 41001，要更改密碼嗎?", true, "新密碼已更新!", "41001", "a1b2c3"},
        {"saying no keeps it", "41001", "b2c3d4", PasswordChange::Confirm,
         "找到 1 筆學號: 41001，要更改密碼嗎?", false, "", "41001", "a1b2c3"},
        {"an unknown student is added", " 41002 ", "c3d4e5", PasswordChange::Confirm,
         "學號 41002 系統找不到資料，要繼續嗎?", true, "學號及新密碼已新增!", "41002", "c3d4e5"},
        {"not adding leaves no row", "41003", "c3d4e5", PasswordChange::Confirm,
         "學號 41003 系統找不到資料，要繼續嗎?", false, "", "41003", ""},
        {"a teacher's password is not the office's", "20001", "d4e5f6", PasswordChange::Refused,
         "學號 20001 不是學生帳號，無法更改密碼!", false, "", "20001", "teacherpw"},
        {"an id that is no number", "41x01", "d4e5f6", PasswordChange::Refused, "學號有誤!", false, "",
         "41x01", ""},
        {"an id longer than the table holds", "12345678901", "d4e5f6", PasswordChange::Refused, "學號有誤!",
         false, "", "12345678901", ""},
        {"a password not of six", "41001", "d4e5f", PasswordChange::Refused,
         "新密碼長度不等於 6 ，請重新設定!", false, "", "41001", "a1b2c3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PasswordChange change(context());
        const PasswordChange::Result found = change.findStudent(c.id, c.password);
        EXPECT_EQ(found.step, c.found);
        EXPECT_EQ(found.message, c.question);
        // Saying no means not calling storeStudentPassword(): findStudent() writes nothing by
        // itself, which the 41003 case shows by leaving no row.
        if (c.yes) {
            const PasswordChange::Result stored = change.storeStudentPassword();
            EXPECT_EQ(stored.step, PasswordChange::Stored);
            EXPECT_EQ(stored.message, c.stored);
        }
        EXPECT_TRUE(c.storedAfter.isEmpty() ? !hasUser(c.userid) : takesPassword(c.userid, c.storedAfter));
    }
    // An added row must be typed as a student's, as 41001 is, since findStudent() refuses other
    // accounts such as the type 2 of 20001.
    EXPECT_EQ(serverTexts("ExamUserProvider", "Select * from ExamUser where userid = :Q1", "usertype",
                          {{"Q1", "41002"}}),
              QStringList({"1"}));
}

XUMEXAM_ON_BOTH_BACKENDS(PasswordChangeTest);

} // namespace
