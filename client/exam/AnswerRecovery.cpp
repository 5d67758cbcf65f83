/*
 * Rebuilds the lists of answers from the backup rows on the server. The three public methods
 * differ in data set, query and the field that holds the position; read does the work for all of
 * them. They open the same module data sets that the backup appends to.
 */
#include "AnswerRecovery.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"

using namespace xumexam;

bool AnswerRecovery::choices(int itemCount, QStringList *answers, QString *failure)
{
    return read(
        *m_context.module.CDSExamBackupChoice,
        QStringLiteral("SELECT * FROM ExamBackupChoice WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BID ASC"),
        QStringLiteral("Sequ"), itemCount, answers, failure);
}

bool AnswerRecovery::fills(int blankCount, QStringList *answers, QString *failure)
{
    return read(
        *m_context.module.CDSExamBackupFill,
        QStringLiteral("SELECT * FROM ExamBackupFill WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BFID ASC"),
        QStringLiteral("Id"), blankCount, answers, failure);
}

bool AnswerRecovery::essays(int questionCount, QStringList *answers, QString *failure)
{
    return read(
        *m_context.module.CDSExamBackupAns,
        QStringLiteral("SELECT * FROM ExamBackupAns WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BAID ASC"),
        QStringLiteral("Id"), questionCount, answers, failure);
}

// The list is given its full length first, so even after a failed query the caller holds count
// empty entries.
bool AnswerRecovery::read(ClientDataSet &rows, const QString &command, const QString &positionField,
                          int count, QStringList *answers, QString *failure)
{
    const TCM1 &module = m_context.module;
    *answers = QStringList();
    for (int i = 0; i < count; ++i)
        *answers << QString();
    if (!DataSetSteps::openWith(rows, command, {module.Examid, module.UserID}, failure))
        return false;
    // Later rows overwrite earlier ones, which makes the ORDER BY in the commands essential. Two
    // rows for position 3, first "A" and then "C", leave "C" at index 2.
    for (rows.first(); !rows.eof(); rows.next()) {
        const int position = rows.integer(positionField) - 1;
        // Positions are stored from 1, so a 0 becomes -1 and is skipped like one beyond count.
        if (position >= 0 && position < count)
            (*answers)[position] = rows.text(QStringLiteral("Ans"));
    }
    return true;
}
