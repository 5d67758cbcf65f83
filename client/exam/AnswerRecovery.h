#pragma once

#include "UseCaseContext.h"

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

namespace xumexam {
class ClientDataSet;
}

// The answers of an interrupted attempt, read back from the server's backup rows in the order
// they were written, so the last answer of each item, blank or question wins. A choice goes back
// to its item by the item's id, wherever the paper now shows it; rows that fall outside the paper
// (a part flagged but empty, an item no longer on it) are passed over.
class AnswerRecovery
{
public:
    // Each row's position from 0, or -1 for a row the paper has no place for.
    using Position = std::function<int(const xumexam::ClientDataSet &row)>;

    explicit AnswerRecovery(UseCaseContext context) : m_context(context) {}

    // One entry per item, blank or question (from 0), empty where nothing was backed up; the
    // items by their ids in the paper's order. False with failure when the server could not be asked.
    bool choices(const QList<int> &itemIds, QStringList *answers, QString *failure);
    bool fills(int blankCount, QStringList *answers, QString *failure);
    bool essays(int questionCount, QStringList *answers, QString *failure);

private:
    bool read(xumexam::ClientDataSet &rows, const QString &command, const Position &position, int count,
              QStringList *answers, QString *failure);

    UseCaseContext m_context;
};
