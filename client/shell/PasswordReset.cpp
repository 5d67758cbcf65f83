/*
 * Finds a user by id and identity characters, and has the server mail a new password. findUser
 * keeps both answers so that mailNewPassword can open the same row again later. A student gets a
 * filled session at once, while other users only get Found and go on to the mail. finish() ends
 * the server session and so belongs after the mailing.
 */
#include "PasswordReset.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "settings/Settings.h"
#include "statements/ShellStatements.h"
#include "text/Trim.h"
#include "TServerMethods1Client.h"

using namespace xumexam;

namespace {

bool isMissingMailAddress(const QString &address)
{
    // "NO" and "No" count as missing too, but a longer text such as "none" is taken as an address.
    return address.isEmpty() || address.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0 ||
           address == QStringLiteral("無");
}

} // namespace

bool PasswordReset::openUser(QString *failure)
{
    return DataSetSteps::openWith(*m_context.module.CDSExamUser,
                                  QLatin1String(statements::ExamUserByIdAndSid), {m_userId, m_identity},
                                  failure);
}

PasswordReset::Result PasswordReset::findUser(const QString &userId, const QString &identity)
{
    m_userId = Trim(userId);
    m_identity = identity;
    TCM1 &module = m_context.module;
    if (!module.SetAcademicYearFromServer())
        return {ServerError, module.SQLConnection1->lastError()};
    QString failure;
    if (!openUser(&failure)) {
        // Asked for first, so a wait imposed by the server is shown in place of the plain query
        // failure.
        const QString wait = module.SQLConnection1->retryLaterMessage();
        return {ServerError, wait.isEmpty() ? failure : wait};
    }
    ClientDataSet &user = *module.CDSExamUser;
    if (user.isEmpty())
        return {NotFound, QStringLiteral("系統查無你的帳號資料，請洽服務台(分機 %1)!")
                              .arg(m_context.settings.helpDeskExtension())};
    if (Trim(user.text(QStringLiteral("status"))) == QLatin1String("0"))
        return {Barred, QStringLiteral("你已沒有權限再登入!")};
    // Returns before any session field is set, so only students are logged in by the identity
    // check.
    if (Trim(user.text(QStringLiteral("usertype"))) != QLatin1String("1"))
        return {Found, {}};

    // The server has made the identity characters the password already.
    module.UserRole = 1;
    module.UserID = m_userId;
    module.UserName = user.text(QStringLiteral("username"));
    module.Userdept = Trim(user.text(QStringLiteral("depname")));
    module.UserEmail = user.text(QStringLiteral("email"));
    module.UserPw = Trim(identity);
    return {LoggedIn, {}};
}

PasswordReset::Result PasswordReset::mailNewPassword(const std::function<QString()> &askAddress)
{
    // The menu a student went through may have used the user data set for something else.
    QString failure;
    if (!openUser(&failure))
        return {ServerError, failure};
    ClientDataSet &user = *m_context.module.CDSExamUser;
    if (user.isEmpty())
        return {NotFound, {}};
    QString address = Trim(user.text(QStringLiteral("email")));
    // The user is asked only when the row has no usable address; a blank answer ends the reset
    // before the server is called.
    if (isMissingMailAddress(address))
        address = Trim(askAddress());
    if (address.isEmpty())
        return {NoAddress, {}};

    bool sent = false;
    bool ok = false;
    TServerMethods1Client methods(m_context.module.SQLConnection1);
    // ok tells whether the call itself worked, sent whether the mail went out. With ok true and
    // sent false, an empty mailedTo means there was no address, and any other text means the mail
    // failed.
    const QString mailedTo = methods.MailNewPassword(address, &sent, &ok);
    if (!ok)
        return {ServerError, methods.lastError()};
    if (sent)
        return {Mailed, QStringLiteral("新密碼已成功送至 ") + mailedTo};
    if (mailedTo.isEmpty())
        return {NoAddress, {}};
    return {NotMailed, QStringLiteral("系統發送Email通知出現錯誤!")};
}

void PasswordReset::finish()
{
    TServerMethods1Client(m_context.module.SQLConnection1).EndSession();
}
