/*
 * Stores a candidate's answers as rows in three client data sets and sends their change logs to
 * the server. open() has to succeed before an answer is stored. Each answer goes through append(),
 * which completes and posts the row, and then to send(), directly for blanks and essays and in
 * batches for choices. The three data sets share one pause after a failed send, while
 * m_oldestWaiting times the choices alone.
 */
#include "AnswerBackup.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "settings/Settings.h"
#include "ShortTimeouts.h"
#include "statements/ExamStatements.h"
#include "workstation/Workstation.h"

using namespace xumexam;

namespace {

constexpr int kChoicesPerSend = 10;

} // namespace

bool AnswerBackup::open(bool choice, bool fill, bool essay, QString *failure)
{
    TCM1 &module = m_context.module;
    const QVariantList key{module.Examid, module.UserID};
    const struct
    {
        bool wanted;
        ClientDataSet *rows;
        const char *command;
    } parts[] = {
        {choice, module.CDSExamBackupChoice, statements::ExamBackupChoiceOfCandidate},
        {fill, module.CDSExamBackupFill, statements::ExamBackupFillOfCandidate},
        {essay, module.CDSExamBackupAns, statements::ExamBackupAnsOfCandidate},
    };
    // Stops at the first data set that fails; those opened before it stay open, and a part that is
    // not wanted is left untouched.
    for (const auto &part : parts) {
        if (part.wanted &&
            !DataSetSteps::openWith(*part.rows, QString::fromLatin1(part.command), key, failure))
            return false;
    }
    return true;
}

void AnswerBackup::choice(int position, int itemCount, int itemId, const QString &answer)
{
    TCM1 &module = m_context.module;
    if (module.UserRole != 1)
        return;
    ClientDataSet &rows = *module.CDSExamBackupChoice;
    rows.insert();
    // Has to be set before append(), which posts the row.
    rows.setValue(QStringLiteral("Sequ"), position + 1);
    append(rows, itemId, answer);
    // A time already set is kept, so the wait counts from the first unsent choice, not the latest.
    if (!m_oldestWaiting.isValid())
        m_oldestWaiting = m_context.workstation.currentDateTime();
    const int number = position + 1;
    // The item's place decides, not the number of waiting rows: with 25 items, an answer to item
    // 10, 20 or 25 sends, even as the first one given.
    if (number % kChoicesPerSend == 0 || number == itemCount)
        sendPending();
}

void AnswerBackup::fill(int blank, const QString &answer)
{
    if (m_context.module.UserRole != 1)
        return;
    ClientDataSet &rows = *m_context.module.CDSExamBackupFill;
    rows.insert();
    append(rows, blank, answer);
    send(rows);
}

void AnswerBackup::essay(int question, const QString &answer)
{
    if (m_context.module.UserRole != 1)
        return;
    ClientDataSet &rows = *m_context.module.CDSExamBackupAns;
    rows.insert();
    append(rows, question, answer);
    send(rows);
}

void AnswerBackup::append(ClientDataSet &rows, int id, const QString &answer)
{
    const TCM1 &module = m_context.module;
    rows.setValue(QStringLiteral("Examid"), module.Examid);
    rows.setValue(QStringLiteral("Userid"), module.UserID);
    rows.setValue(QStringLiteral("Id"), id);
    rows.setValue(QStringLiteral("Ans"), answer);
    rows.setValue(QStringLiteral("Examtime"), m_context.workstation.currentDateTime());
    rows.post();
}

void AnswerBackup::tick()
{
    const int maxWait = m_context.settings.backupMaxWaitSeconds();
    // With a limit of 20 seconds, a choice waiting since 10:00:00 goes at 10:00:20; a limit of 0
    // turns the timed send off.
    if (maxWait > 0 && m_oldestWaiting.isValid() &&
        m_oldestWaiting.secsTo(m_context.workstation.currentDateTime()) >= maxWait)
        sendPending();
}

bool AnswerBackup::sendPending()
{
    TCM1 &module = m_context.module;
    bool all = true;
    for (ClientDataSet *rows :
         {module.CDSExamBackupChoice, module.CDSExamBackupFill, module.CDSExamBackupAns}) {
        // send() stands left of && so that it is called for each data set with changes, whatever
        // the one before returned.
        if (rows->changeCount() > 0)
            all = send(*rows) && all;
    }
    // After a failed send the old time stays, so tick() keeps trying.
    if (module.CDSExamBackupChoice->changeCount() == 0)
        m_oldestWaiting = QDateTime();
    return all;
}

int AnswerBackup::waitingChoices() const
{
    return m_context.module.CDSExamBackupChoice->changeCount();
}

bool AnswerBackup::send(ClientDataSet &rows)
{
    const QDateTime now = m_context.workstation.currentDateTime();
    if (m_pausedUntil.isValid() && now < m_pausedUntil)
        return false;
    RemoteConnection &connection = *m_context.module.SQLConnection1;
    const ShortTimeouts quick(m_context);
    // The rows stay in the change log unless the server committed them.
    if (connection.setConnected(true) && rows.applyUpdates(0) == 0) {
        m_pausedUntil = QDateTime();
        return true;
    }
    // Counted from before the attempt, so time spent waiting for the server is part of the pause.
    m_pausedUntil = now.addSecs(m_context.settings.backupPauseSeconds());
    return false;
}
