/*
 * Rebuilds the answer lists of an attempt from the backup rows on the server. The three public
 * methods differ only in their data set, their statement and the rule that turns a row's Id into a
 * list position; read() does the rest for all of them. Its result depends on the statement
 * returning rows in the order they were written.
 */
#include "AnswerRecovery.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "statements/ExamStatements.h"

#include <QHash>

using namespace xumexam;

namespace {

// Blanks and essay questions keep their numbers on every paper version.
AnswerRecovery::Position byNumber(int count)
{
    // count is captured by value because the function outlives this call. With 5 blanks, Id 5
    // gives 4 and Id 6 gives -1; Id 0 also gives -1, and read() skips negative positions.
    return [count](const ClientDataSet &row) {
        const int position = row.integer(QStringLiteral("Id")) - 1;
        return position < count ? position : -1;
    };
}

} // namespace

// The position a row was written at belongs to the version the candidate saw then; the item id
// puts the answer on its own question whatever order this entry shows.
bool AnswerRecovery::choices(const QList<int> &itemIds, QStringList *answers, QString *failure)
{
    QHash<int, int> positions;
    // Should an id occur twice, its later position is the one kept.
    for (int i = 0; i < itemIds.size(); ++i)
        positions.insert(itemIds.at(i), i);
    return read(
        *m_context.module.CDSExamBackupChoice, QLatin1String(statements::ExamBackupChoiceOfCandidateInOrder),
        [&positions](const ClientDataSet &row) {
            // With item ids 30, 12 and 7, a row for 12 goes to position 1 and a row for 99 gives
            // -1.
            return positions.value(row.integer(QStringLiteral("Id")), -1);
        },
        int(itemIds.size()), answers, failure);
}

bool AnswerRecovery::fills(int blankCount, QStringList *answers, QString *failure)
{
    return read(*m_context.module.CDSExamBackupFill,
                QLatin1String(statements::ExamBackupFillOfCandidateInOrder), byNumber(blankCount), blankCount,
                answers, failure);
}

bool AnswerRecovery::essays(int questionCount, QStringList *answers, QString *failure)
{
    return read(*m_context.module.CDSExamBackupAns,
                QLatin1String(statements::ExamBackupAnsOfCandidateInOrder), byNumber(questionCount),
                questionCount, answers, failure);
}

bool AnswerRecovery::read(ClientDataSet &rows, const QString &command, const Position &position, int count,
                          QStringList *answers, QString *failure)
{
    const TCM1 &module = m_context.module;
    *answers = QStringList();
    // Done before the server is asked, so the list has its full length even when opening fails.
    for (int i = 0; i < count; ++i)
        *answers << QString();
    if (!DataSetSteps::openWith(rows, command, {module.Examid, module.UserID}, failure))
        return false;
    // A later row overwrites an earlier one at the same position, which leaves the last answer.
    for (rows.first(); !rows.eof(); rows.next()) {
        const int at = position(rows);
        if (at >= 0)
            (*answers)[at] = rows.text(QStringLiteral("Ans"));
    }
    return true;
}
