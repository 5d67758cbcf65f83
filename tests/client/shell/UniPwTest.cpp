#include "UniPw.h"
#include "dialogs/ModalInterceptor.h"
#include "PasswordSubstitution.h"
#include "SessionFixture.h"
#include "UniEnter.h"

#include <QLineEdit>
#include <QPushButton>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class PasswordChangeTest : public SessionFixture
{
protected:
    void TearDown() override
    {
        FEnter = nullptr;
        SessionFixture::TearDown();
    }

    void type(TFPw &form, const QString &oldPassword, const QString &newPassword, const QString &confirmation)
    {
        form.MaskEdit1->setText(oldPassword);
        form.MaskEdit2->setText(newPassword);
        form.MaskEdit3->setText(confirmation);
    }
};

TEST_P(PasswordChangeTest, ActivationNamesTheUserAndAsksForALongPassword)
{
    const struct
    {
        int role;
        QString password;
        bool reminded;
        bool studentButton;
    } cases[] = {
        {1, "abc123", true, false},   {2, "abcdefg", true, false}, {3, "abcdefgh", false, false},
        {4, "abcdefgh", false, true}, {5, "abc123", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        ScriptedDialogs boxes([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
        module->UserRole = c.role;
        module->UserPw = c.password;
        TFPw form;
        form.FormActivate();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("密碼更改頁面 |  使用者: 王小明 |  學/職號: 05123"));
        EXPECT_EQ(boxes.texts(),
                  c.reminded ? QStringList({"請立即更改密碼為長度 8 以上之新密碼!"}) : QStringList());
        EXPECT_EQ(!form.BitBtn3->isHidden(), c.studentButton);
        EXPECT_EQ(form.MaskEdit2->echoMode(), QLineEdit::Password);
    }
}

TEST_P(PasswordChangeTest, TheNewPasswordIsCheckedThenStoredSubstituted)
{
    const QString symbol0 = PasswordSubstitution::Symbols.mid(0, 1);
    const QString symbol1 = PasswordSubstitution::Symbols.mid(1, 1);
    const struct
    {
        const char *name;
        QString stored, oldTyped, newTyped, confirmation;
        QStringList messages;
        QString storedAfter;
        bool newBoxesCleared;
    } cases[] = {
        {"eight letters are stored unchanged, old six compared as typed",
         "abc123",
         "abc123",
         "abcdefgh",
         "abcdefgh",
         {"密碼更新成功!"},
         "abcdefgh",
         false},
        {"digits are substituted",
         "abc123",
         "abc123",
         "abcd1234",
         "abcd1234",
         {"密碼更新成功!"},
         PasswordSubstitution::substituteDigits("abcd1234"),
         false},
        {"one symbol is accepted",
         "abc123",
         "abc123",
         "abcdefg" + symbol0,
         "abcdefg" + symbol0,
         {"密碼更新成功!"},
         "abcdefg" + symbol0,
         false},
        {"two symbols are refused",
         "abc123",
         "abc123",
         "abcdef" + symbol0 + symbol1,
         "abcdef" + symbol0 + symbol1,
         {"密碼僅能含數字及英文字母!"},
         "abc123",
         false},
        {"an old ten compared substituted",
         PasswordSubstitution::apply("oldpass123"),
         "oldpass123",
         "newpass99",
         "newpass99",
         {"密碼更新成功!"},
         PasswordSubstitution::substituteDigits("newpass99"),
         false},
        {"an old ten stored as typed does not match",
         "oldpass123",
         "oldpass123",
         "newpass99",
         "newpass99",
         {"資料錯誤!"},
         "oldpass123",
         false},
        {"seven are too short",
         "abc123",
         "abc123",
         "abc1234",
         "abc1234",
         {"新密碼長度不足!!"},
         "abc123",
         true},
        {"blanks do not count towards the length",
         "abc123",
         "abc123",
         "  abcdefg  ",
         "  abcdefg  ",
         {"新密碼長度不足!!"},
         "abc123",
         true},
        {"confirmation differs",
         "abc123",
         "abc123",
         "abcdefgh",
         "abcdefgx",
         {"新密碼不一致!"},
         "abc123",
         true},
        {"wrong old password", "abc123", "abc124", "abcdefgh", "abcdefgh", {"資料錯誤!"}, "abc123", false},
        {"a blank box does nothing", "abc123", "   ", "abcdefgh", "abcdefgh", {}, "abc123", false},
    };
    int user = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString userid = QStringLiteral("3%1").arg(++user, 4, 10, QLatin1Char('0'));
        addUser(userid, "2", c.stored);
        module->UserID = userid;
        module->UserPw = c.stored;
        ScriptedDialogs boxes([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
        TFPw form;
        type(form, c.oldTyped, c.newTyped, c.confirmation);
        form.BitBtn1Click();
        EXPECT_EQ(boxes.texts(), c.messages);
        EXPECT_EQ(storedPassword(userid), c.storedAfter);
        EXPECT_EQ(form.MaskEdit2->text().isEmpty() && form.MaskEdit3->text().isEmpty(), c.newBoxesCleared);
        const bool changed = c.messages == QStringList({"密碼更新成功!"});
        EXPECT_EQ(module->UserPw, changed ? c.storedAfter : c.stored);
        EXPECT_EQ(form.result(), changed ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST_P(PasswordChangeTest, AfterTheChangeTheUserLandsInTheMenu)
{
    addUser("05123", "2", "abc123");
    module->UserPw = QStringLiteral("abc123");
    TFEnter login;
    FEnter = &login;
    QStringList openedForms;
    ModalInterceptor interceptor(
        [&openedForms](QDialog &form) { openedForms << form.metaObject()->className(); });
    TFPw form;
    type(form, "abc123", "newpass99", "newpass99");
    form.BitBtn1Click();

    EXPECT_EQ(dialogs->texts(), QStringList({"密碼更新成功!"}));
    EXPECT_EQ(openedForms, QStringList({"TFManu"}));
    EXPECT_EQ(module->UserPw, PasswordSubstitution::substituteDigits("newpass99"));
    EXPECT_EQ(trackEvents("05123"), QStringList({"Login: IP: 10.20.30.40", "登出"}));
}

// Several rows of one id cannot be set up: the user table's key is the id.
TEST_P(PasswordChangeTest, TheExamOfficeSetsOnlyStudentsPasswords)
{
    module->UserRole = 4;
    addUser("41001", "1", "zzzzzz");
    addUser("20001", "2", "teacherpw");
    const struct
    {
        const char *name;
        QStringList answers; // "<yes>", "<no>", "<cancel>" or typed text
        QStringList messages;
        QString userid;
        QString storedAfter; // empty: no such row
    } cases[] = {
        {"a student's password is replaced",
         {"41001", " a1b2c3 ", "<yes>"},
         {"請輸入學號", "請輸入新密碼", "找到 1 筆學號: 41001，要更改密碼嗎?", "新密碼已更新!"},
         "41001",
         "a1b2c3"},
        {"saying no keeps it",
         {"41001", "b2c3d4", "<no>"},
         {"請輸入學號", "請輸入新密碼", "找到 1 筆學號: 41001，要更改密碼嗎?"},
         "41001",
         "a1b2c3"},
        {"an unknown student is added",
         {"41002", "c3d4e5", "<yes>"},
         {"請輸入學號", "請輸入新密碼", "學號 41002 系統找不到資料，要繼續嗎?", "學號及新密碼已新增!"},
         "41002",
         "c3d4e5"},
        {"not adding leaves no row",
         {"41003", "c3d4e5", "<no>"},
         {"請輸入學號", "請輸入新密碼", "學號 41003 系統找不到資料，要繼續嗎?"},
         "41003",
         ""},
        {"a teacher's password is not the office's",
         {"20001", "d4e5f6"},
         {"請輸入學號", "請輸入新密碼", "學號 20001 不是學生帳號，無法更改密碼!"},
         "20001",
         "teacherpw"},
        {"an id that is no number",
         {"41x01", "d4e5f6"},
         {"請輸入學號", "請輸入新密碼", "學號有誤!"},
         "41x01",
         ""},
        {"a password not of six",
         {"41001", "d4e5f"},
         {"請輸入學號", "請輸入新密碼", "新密碼長度不等於 6 ，請重新設定!"},
         "41001",
         "a1b2c3"},
        {"leaving the preset ends", {"******"}, {"請輸入學號"}, "41001", "a1b2c3"},
        {"cancelling the password ends",
         {"41001", "<cancel>"},
         {"請輸入學號", "請輸入新密碼"},
         "41001",
         "a1b2c3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs boxes([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
        for (const QString &answer : c.answers) {
            if (answer == "<yes>")
                boxes.answerYes();
            else if (answer == "<no>")
                boxes.answerNo();
            else if (answer == "<cancel>")
                boxes.answerCancel();
            else
                boxes.answerText(answer);
        }
        TFPw form;
        form.BitBtn3Click();
        EXPECT_EQ(boxes.texts(), c.messages);
        if (boxes.shown().size() > 1) {
            EXPECT_TRUE(boxes.shown()[1].masked) << "the new password is typed unseen";
        }
        EXPECT_EQ(storedPassword(c.userid), c.storedAfter);
    }
    EXPECT_EQ(serverTexts("ExamUserProvider", "Select * from ExamUser where userid = :Q1", "usertype",
                          {{"Q1", "41002"}}),
              QStringList({"1"}));
}

XUMEXAM_ON_BOTH_BACKENDS(PasswordChangeTest);

} // namespace
