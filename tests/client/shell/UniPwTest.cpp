/*
 * Fills in the password form and presses its buttons against a real server, then judges the
 * outcome by the messages shown, by what the boxes still hold and by which password the server
 * takes. The user's own change goes through the three boxes and BitBtn1. The office's change of a
 * student's password goes through BitBtn3 and a series of questions, whose answers must be queued
 * before the click.
 */
#include "UniPw.h"
#include "AccessibleNameCheck.h"
#include "PasswordSubstitution.h"
#include "SessionFixture.h"

#include <QLineEdit>
#include <QPushButton>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class PasswordChangeFormTest : public SessionFixture
{
protected:
    void type(TFPw &form, const QString &oldPassword, const QString &newPassword, const QString &confirmation)
    {
        form.MaskEdit1->setText(oldPassword);
        form.MaskEdit2->setText(newPassword);
        form.MaskEdit3->setText(confirmation);
    }
};

TEST_P(PasswordChangeFormTest, ActivationNamesTheUserAndRemindsOfAShortPassword)
{
    module->UserRole = 5;
    // Six characters, under the required eight, which is what brings up the reminder on
    // activation.
    module->UserPw = QStringLiteral("abc123");
    TFPw form;
    form.FormActivate();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("密碼更改頁面 |  使用者: 王小明 |  學/職號: 05123"));
    EXPECT_EQ(dialogs->texts(), QStringList({"請立即更改密碼為長度 8 以上之新密碼!"}));
    EXPECT_FALSE(form.BitBtn3->isHidden());
    for (QLineEdit *box : {form.MaskEdit1, form.MaskEdit2, form.MaskEdit3})
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    EXPECT_EQ(unnamedControls(form), QStringList());
    EXPECT_EQ(form.MaskEdit3->accessibleName(), QStringLiteral("確認新密碼"));
    // A longer password would be cut where it is stored and no longer match at the next login.
    EXPECT_EQ(form.MaskEdit2->maxLength(), 20);
}

TEST_P(PasswordChangeFormTest, ARefusedPasswordClearsTheNewBoxesAndAChangedOneClosesTheForm)
{
    // The stored password and the module's copy start out equal, as they would after a login.
    addUser("05123", "2", "abc123");
    module->UserPw = QStringLiteral("abc123");
    TFPw form;
    // Seven characters, one short of the minimum; the old password is right, so only the length
    // can be refused.
    type(form, "abc123", "abc1234", "abc1234");
    form.BitBtn1Click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("新密碼長度不足!!"));
    EXPECT_TRUE(form.MaskEdit2->text().isEmpty() && form.MaskEdit3->text().isEmpty());

    // Here the old password is wrong. Unlike a password that is too short, this leaves the new
    // boxes filled, so only the old one need be typed again.
    type(form, "abc124", "abcdefgh", "abcdefgh");
    form.BitBtn1Click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("資料錯誤!"));
    EXPECT_EQ(form.MaskEdit2->text(), QStringLiteral("abcdefgh"));

    type(form, "abc123", "abcdefgh", "abcdefgh");
    form.BitBtn1Click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("密碼更新成功!"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_P(PasswordChangeFormTest, TheOfficeIsAskedForTheStudentThePasswordAndAYes)
{
    signIn(module->UserID, 4);
    addUser("41001", "1", "zzzzzz");
    TFPw form;
    // One answer for each question in turn: student number, new password, confirmation.
    dialogs->answerText("41001");
    dialogs->answerText("a1b2c3");
    dialogs->answerYes();
    form.BitBtn3Click();
    EXPECT_EQ(dialogs->texts(), QStringList({"請輸入學號", "請輸入新密碼",
                                             "找到 1 筆學號: 41001，要更改密碼嗎?", "新密碼已更新!"}));
    EXPECT_TRUE(dialogs->shown().at(1).masked) << "the new password is typed unseen";
    EXPECT_TRUE(takesPassword("41001", QStringLiteral("a1b2c3")));

    // Leaving a preset, cancelling or answering No changes nothing.
    dialogs->answerText("******");
    form.BitBtn3Click();
    dialogs->answerText("41001");
    // Cancels at the password question, after the number has been given.
    dialogs->answerCancel();
    form.BitBtn3Click();
    dialogs->answerText("41001");
    dialogs->answerText("b2c3d4");
    dialogs->answerNo();
    form.BitBtn3Click();
    // A letter in the number ends in a message, and no Yes or No is queued for it.
    dialogs->answerText("41x01");
    dialogs->answerText("b2c3d4");
    form.BitBtn3Click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("學號有誤!"));
    // The password from the first round still holds after all four attempts.
    EXPECT_TRUE(takesPassword("41001", QStringLiteral("a1b2c3")));
}

XUMEXAM_ON_BOTH_BACKENDS(PasswordChangeFormTest);

} // namespace
