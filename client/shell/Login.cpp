/*
 * Reads the server's clock and the department names for the login form, and turns an id and a
 * password into a filled module session. Both paths connect first and work through the shared
 * module's connection and data sets. A login passes plain text checks, then the lookup of the user
 * row; only a single matching row that is not barred reaches the session fields, and the track row
 * comes last.
 */
#include "Login.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "PasswordSubstitution.h"
#include "statements/ShellStatements.h"
#include "text/Trim.h"
#include "TServerMethods1Client.h"
#include "workstation/Workstation.h"

#include <QScopeGuard>

using namespace xumexam;

namespace {

// Compared after the increment: failures 1 to 3 give Failed, and the fourth (4 > 3) gives
// TooManyFailures.
constexpr int kFailuresTolerated = 3;
constexpr int kLongPassword = 8;

// Ids and passwords are refused when they spell the word in one of its usual casings.
bool hasNullWord(const QString &text)
{
    // A match anywhere in the text counts, so "annulled" is refused as well.
    return text.contains(QLatin1String("null")) || text.contains(QLatin1String("Null")) ||
           text.contains(QLatin1String("NULL"));
}

Login::Result serverError(const QString &error)
{
    return {Login::ServerError, error};
}

} // namespace

Login::Activation Login::activate()
{
    TCM1 &module = m_context.module;
    Activation activation;
    if (!module.SQLConnection1->setConnected(true))
        return activation;
    TServerMethods1Client methods(module.SQLConnection1);
    bool ok = false;
    const QDateTime serverTime = methods.GetServerTime(m_context.workstation.currentDateTime(), &ok);
    if (!ok)
        return activation;
    ClientDataSet &departments = *module.CDSExamDept;
    QString failure;
    if (!DataSetSteps::openWith(departments, QLatin1String(statements::ExamDeptOtherThan), {0}, &failure))
        return activation;
    for (departments.first(); !departments.eof(); departments.next())
        activation.departments << Trim(departments.text(QStringLiteral("dept")));
    departments.close();
    activation.serverTime = serverTime.time();
    // Set last: each earlier return leaves ok false, the time unset and the list empty.
    activation.ok = true;
    return activation;
}

Login::Result Login::logIn(const QString &id, const QString &typedPassword)
{
    if (Trim(id).isEmpty() || Trim(typedPassword).isEmpty())
        return {Ignored, {}};
    if (hasNullWord(id) || hasNullWord(typedPassword))
        return {RefusedFormat, QStringLiteral("輸入資料格式不符!\nData format is incorrect!")};
    const QString password = PasswordSubstitution::apply(typedPassword);

    TCM1 &module = m_context.module;
    ClientDataSet &user = *module.CDSExamUser;
    // Closes the shared data set on each return below, so whatever is needed from the row must be
    // copied out before logIn ends.
    const auto closeUser = qScopeGuard([&user] { user.close(); });
    if (!module.SQLConnection1->setConnected(true))
        return serverError(module.SQLConnection1->lastError());
    m_context.workstation.setDisplayMode(1024, 768);
    if (!module.SetAcademicYearFromServer())
        return serverError(module.SQLConnection1->lastError());
    const QString userId = Trim(id);
    QString failure;
    if (!DataSetSteps::openWith(user, QLatin1String(statements::ExamUserByIdAndPassword), {userId, password},
                                &failure)) {
        // Too many wrong passwords: the server's own words say how long to wait.
        const QString wait = module.SQLConnection1->retryLaterMessage();
        return serverError(wait.isEmpty() ? failure : wait);
    }
    // Tested before the count check, so a barred user does not add to m_failedLogins.
    if (user.recordCount() == 1 && Trim(user.text(QStringLiteral("status"))) == QLatin1String("0"))
        return {Barred, QStringLiteral("你已沒有權限再登入!")};
    if (user.recordCount() != 1) {
        const QString message = QStringLiteral("登入資料不符，請重新輸入登入資料!");
        return {++m_failedLogins > kFailuresTolerated ? TooManyFailures : Failed, message};
    }

    module.UserID = userId;
    module.UserPw = password;
    module.UserName = user.text(QStringLiteral("username"));
    module.TeacherName = module.UserName;
    module.UserEmail = user.text(QStringLiteral("email"));
    // Text that is no number becomes 0, a role for which MenuRoles has no entries.
    module.UserRole = Trim(user.text(QStringLiteral("usertype"))).toInt();
    const QString department = Trim(user.text(QStringLiteral("depname")));
    module.Userdept = department.isEmpty() ? QStringLiteral("澄嵐教師/職員") : department;

    if (!module.WriteExamTrack(QLatin1String(statements::ExamTrackNewRowOfUser), trackEvent()))
        return serverError(
            QStringLiteral("使用紀錄無法寫入伺服器: %1").arg(module.CDSExamTrack->lastError()));
    // The length is that of the password as typed, not of its substituted form: 8 characters open
    // the menu, 7 lead to the password change.
    return {typedPassword.size() >= kLongPassword ? OpenMenu : OpenPasswordChange, {}};
}

QString Login::trackEvent() const
{
    return QStringLiteral("Login: ") + m_context.module.UserIP;
}
