/*
 * Changes the user's own password, and lets the exam office set an initial one for a student. Both
 * work on the module's user data set: a row is opened, edited and posted to the server. The own
 * change then logs in again with the stored form, so the session matches the new password. The
 * office's change takes two calls: findStudent keeps the id, the password and whether a row
 * exists, and storeStudentPassword acts on them after the user's Yes.
 */
#include "PasswordChange.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "Login.h"
#include "NewPasswordCheck.h"
#include "PasswordSubstitution.h"
#include "statements/ShellStatements.h"
#include "text/Trim.h"

#include <QRegularExpression>

using namespace xumexam;

namespace {

const QString kStudentType = QStringLiteral("1");
// Shorter than kLongPassword, so a login with such a password ends in OpenPasswordChange.
constexpr int kInitialPasswordLength = 6;
constexpr int kLongPassword = 8;

int fieldWidth(const ClientDataSet &dataSet, const QString &field)
{
    // findStudent calls this before it opens its row, so the data set must have its field
    // definitions by then.
    return dataSet.fieldDef(dataSet.fieldIndex(field)).width;
}

} // namespace

QString PasswordChange::caption() const
{
    return QStringLiteral("密碼更改頁面 |  使用者: ") + m_context.module.UserName + QStringLiteral(" | ") +
           QStringLiteral(" 學/職號: ") + m_context.module.UserID;
}

QString PasswordChange::reminder() const
{
    return m_context.module.UserPw.size() < kLongPassword
               ? QStringLiteral("請立即更改密碼為長度 8 以上之新密碼!")
               : QString();
}

bool PasswordChange::mayChangeStudentPasswords() const
{
    // The roles named Staff and Administrator in MenuRoles.cpp.
    return m_context.module.UserRole == 4 || m_context.module.UserRole == 5;
}

PasswordChange::Result PasswordChange::change(const QString &oldText, const QString &newText,
                                              const QString &confirmText)
{
    switch (NewPasswordCheck::check(oldText, newText, confirmText)) {
    case NewPasswordCheck::Incomplete:
        return {Ignored, {}};
    case NewPasswordCheck::TooShort:
        return {RefusedCleared, QStringLiteral("新密碼長度不足!!")};
    case NewPasswordCheck::Mismatch:
        return {RefusedCleared, QStringLiteral("新密碼不一致!")};
    case NewPasswordCheck::TooManySymbols:
        return {Refused, QStringLiteral("密碼僅能含數字及英文字母!")};
    case NewPasswordCheck::Accepted:
        break;
    }
    // The old password goes through apply() as it does in Login::logIn, so the row is looked up by
    // the same form.
    const QString oldPassword = PasswordSubstitution::apply(Trim(oldText));
    const QString newPassword = PasswordSubstitution::substituteDigits(Trim(newText));

    TCM1 &module = m_context.module;
    ClientDataSet &users = *module.CDSExamUser;
    QString failure;
    if (!DataSetSteps::openWith(users, QLatin1String(statements::ExamUserByIdAndOldPassword),
                                {module.UserID, oldPassword}, &failure))
        return {ServerError, failure};
    // The query carries both id and old password, so a wrong old password shows up as no row, and
    // nothing has been edited yet.
    if (users.recordCount() != 1)
        return {Refused, QStringLiteral("資料錯誤!")};
    users.edit();
    users.setValue(QStringLiteral("userpwd"), newPassword);
    if (!DataSetSteps::postAndApply(users, &failure))
        return {ServerError, failure};
    // Only after the server took the change; had it failed, the session would still hold the
    // password that is valid.
    module.UserPw = newPassword;

    // The stored form has no digits left, so the login takes it as it is.
    const QString changed = QStringLiteral("密碼更新成功!");
    // A fresh object counts its failures from zero, so one refused login here cannot reach
    // TooManyFailures.
    Login login(m_context);
    const Login::Result relogin = login.logIn(module.UserID, module.UserPw);
    if (relogin.step == Login::OpenMenu)
        return {LoggedIn, changed};
    // The password is stored by now, so even a failed login reports Changed and adds its message
    // below the success text. OpenPasswordChange carries no message and adds nothing.
    return {Changed, relogin.message.isEmpty() ? changed : changed + QLatin1Char('\n') + relogin.message};
}

PasswordChange::Result PasswordChange::findStudent(const QString &studentIdText, const QString &passwordText)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    ClientDataSet &users = *m_context.module.CDSExamUser;
    // Kept in the member because storeStudentPassword writes this id into a new row.
    m_studentId = Trim(studentIdText);
    // Student ids are digits, and no more than the user table holds.
    if (!digits.match(m_studentId).hasMatch() ||
        m_studentId.size() > fieldWidth(users, QStringLiteral("userid")))
        return {Refused, QStringLiteral("學號有誤!")};
    // Stored as typed, as initial passwords are: the student must change it at the next login.
    m_studentPassword = Trim(passwordText);
    if (m_studentPassword.size() != kInitialPasswordLength)
        return {Refused, QStringLiteral("新密碼長度不等於 6 ，請重新設定!")};

    QString failure;
    if (!DataSetSteps::openWith(users, QLatin1String(statements::ExamUserForOffice), {m_studentId}, &failure))
        return {ServerError, failure};
    const int found = users.recordCount();
    // Decides later between editing the open row and inserting one; 0 rows still lead to Confirm,
    // more than 1 to Refused.
    m_studentFound = found == 1;
    if (found == 0)
        return {Confirm,
                QStringLiteral("學號 ") + m_studentId + QStringLiteral(" 系統找不到資料，要繼續嗎?")};
    if (found > 1)
        return {
            Refused,
            QStringLiteral("學號 %1 找到 %2 筆資料，請通知澄嵐大電算中心更正!").arg(m_studentId).arg(found)};
    // Teachers' and staff passwords are theirs to change, not the exam office's.
    if (Trim(users.text(QStringLiteral("usertype"))) != kStudentType)
        return {Refused,
                QStringLiteral("學號 ") + m_studentId + QStringLiteral(" 不是學生帳號，無法更改密碼!")};
    return {Confirm, QStringLiteral("找到 1 筆學號: ") + m_studentId + QStringLiteral("，要更改密碼嗎?")};
}

PasswordChange::Result PasswordChange::storeStudentPassword()
{
    // Needs a Confirm from findStudent just before, with the data set still open on that result:
    // edit() changes the row found there.
    ClientDataSet &users = *m_context.module.CDSExamUser;
    if (m_studentFound) {
        users.edit();
    } else {
        users.insert();
        users.setValue(QStringLiteral("userid"), m_studentId);
        // Marks the new row as a student's, which findStudent requires before it lets the password
        // be changed again.
        users.setValue(QStringLiteral("usertype"), kStudentType);
    }
    users.setValue(QStringLiteral("userpwd"), m_studentPassword);
    QString failure;
    if (!DataSetSteps::postAndApply(users, &failure))
        return {ServerError, failure};
    return {Stored, m_studentFound ? QStringLiteral("新密碼已更新!") : QStringLiteral("學號及新密碼已新增!")};
}
