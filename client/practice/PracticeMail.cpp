/*
 * Finds the checked paper saved for the current user, settles the address it goes to, and hands
 * both to the server, which does the mailing. The address is settled before the paper is looked
 * for, and a typed one is kept in the shared module, so a later mail finds it there and does not
 * ask again. A paper must already be in the working folder, or the sending fails.
 */
#include "PracticeMail.h"

#include "ClientModuleUnit1.h"
#include "PracticeFiles.h"
#include "settings/Settings.h"
#include "text/Trim.h"
#include "TServerMethods1Client.h"

#include <QFile>
#include <QFileInfo>

using namespace xumexam;

const QString PracticeMail::AddressPreset = QStringLiteral("YourEmailAddress");

QString PracticeMail::attachmentPath() const
{
    const WorkingFolder folder = m_context.settings.workingFolder();
    for (const bool richText : {false, true}) {
        const QString path = folder.filePath(PracticeFiles::checkedPaper(m_context.module.UserID, richText));
        if (!path.isEmpty() && QFileInfo::exists(path))
            return path;
    }
    return {};
}

PracticeMail::Result PracticeMail::send(const AskAddress &askAddress)
{
    TCM1 &module = m_context.module;
    QString recipient = module.UserEmail;
    if (recipient.isEmpty()) {
        do {
            recipient =
                askAddress(QStringLiteral("Input Email"), QStringLiteral("請輸入有效的Email"), AddressPreset);
            // The preset exactly as offered ends the asking. With blanks around it, it equals the
            // preset once trimmed and is asked for again.
            if (recipient == AddressPreset)
                return {NotSent, {}};
        } while (Trim(recipient) == AddressPreset);
        recipient = Trim(recipient);
        module.UserEmail = recipient;
    }
    const Result failed{Failed, QStringLiteral("系統發送Email通知出現錯誤!")};
    const QString path = attachmentPath();
    QFile paper(path);
    if (path.isEmpty() || !paper.open(QIODevice::ReadOnly))
        return failed;
    bool ok = false;
    if (!TServerMethods1Client(module.SQLConnection1)
             .MailPracticePaper(module.ExamCourse, module.ExamType, QFileInfo(path).fileName(),
                                paper.readAll(), recipient, &ok) ||
        !ok)
        return failed;
    return {Sent, QStringLiteral("考卷已成功 Email 送出!")};
}
