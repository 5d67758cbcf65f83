/*
 * Carries the logged-in user through the main menu, from the display mode and link on activation
 * to the clean-up at logout. Each choice passes a version check and then a track row before the
 * caller hears Chosen. The user's identity lives in the shared module, so an identity change there
 * affects the caption, the later choices and the document names removed at logout.
 */
#include "MenuSession.h"

#include "ClientModuleUnit1.h"
#include "ClientVersion.h"
#include "files/TemporaryDocuments.h"
#include "settings/Settings.h"
#include "statements/ShellStatements.h"
#include "text/CodePage.h"
#include "text/Trim.h"
#include "TServerMethods1Client.h"
#include "workstation/Workstation.h"

using namespace xumexam;

ExamtechLink MenuSession::activate()
{
    m_context.workstation.setDisplayMode(1024, 768);
    return ExamtechLink::load(m_context.settings.workingFolder(),
                              CodePage(m_context.settings.ansiCodePage()));
}

QString MenuSession::caption() const
{
    const TCM1 &module = m_context.module;
    return QStringLiteral("系統功能選單 |  使用者: ") + module.UserName + QStringLiteral("  | ") +
           QStringLiteral("學/職號: ") + module.UserID;
}

MenuSession::Result MenuSession::choose(const QString &entry)
{
    TCM1 &module = m_context.module;
    // One flag covers both connecting and the version call; error starts with the connection's
    // text and is replaced by the call's own once that has been made.
    bool ok = module.SQLConnection1->setConnected(true);
    QString error = module.SQLConnection1->lastError();
    QString answer;
    if (ok) {
        TServerMethods1Client methods(module.SQLConnection1);
        answer = methods.GetVersion(ClientVersion, &ok);
        error = methods.lastError();
    }
    if (!ok)
        return {ServerError, QStringLiteral("無法向伺服器確認程式版本: %1\n請試務人員協助處理!").arg(error)};
    module.VerSion = answer;
    // Any difference counts, so a client newer than the server expects is Outdated too.
    if (answer != ClientVersion)
        return {
            Outdated,
            QStringLiteral("你使用的電腦測驗系統不是最新版，需更新程式後才能再使用!\n請試務人員協助處理!")};
    // The entry runs only once its track row is stored; a failed write holds the user in the menu
    // with the error.
    if (!module.WriteExamTrack(QLatin1String(statements::ExamTrackNewRow), entry))
        return {ServerError, QStringLiteral("使用紀錄無法寫入伺服器: %1\n請試務人員協助處理!")
                                 .arg(module.CDSExamTrack->lastError())};
    return {Chosen, {}};
}

MenuSession::Result MenuSession::changeIdentity(const QString &userId, const QString &role)
{
    if (Trim(userId).isEmpty() || Trim(role).isEmpty())
        return {Incomplete, QStringLiteral("輸入參數不全!")};
    // toInt() gives 0 for bad text, so the flag is what tells "abc" from a typed "0".
    bool isNumber = false;
    const int roleNumber = Trim(role).toInt(&isNumber);
    if (!isNumber)
        return {NotARole, QStringLiteral("'%1' 不是有效的身分代碼!").arg(Trim(role))};
    m_context.module.UserID = Trim(userId);
    m_context.module.UserRole = roleNumber;
    return {Changed, {}};
}

void MenuSession::restoreDisplay()
{
    m_context.workstation.setDisplayMode(m_context.module.ScreenW, m_context.module.ScreenH);
}

void MenuSession::logOut()
{
    TCM1 &module = m_context.module;
    restoreDisplay();
    // Nothing here may keep the user from leaving: failures are not reported.
    module.SQLConnection1->setConnected(true);
    // Written before EndSession, while the server session is still open.
    module.WriteExamTrack(QLatin1String(statements::ExamTrackNewRow), QStringLiteral("登出"));
    TServerMethods1Client(module.SQLConnection1).EndSession();
    TemporaryDocuments::removeFrom(m_context.settings.workingFolder().path(),
                                   TemporaryDocuments::workingFolderNames(module.UserID, module.Examid));
    const QStringList driveDocuments = TemporaryDocuments::driveNames(module.UserID, module.Examid);
    // Index 0 is skipped, and both arrays are read with the same index. With SaveArray {0, 1, 0}
    // only HardDiskArray[1] is cleaned.
    for (int i = 1; i < int(module.SaveArray.size()); ++i) {
        if (module.SaveArray[i] != 0)
            TemporaryDocuments::removeFrom(m_context.workstation.driveFolder(module.HardDiskArray[i]),
                                           driveDocuments);
    }
}
