#pragma once

#include "UseCaseContext.h"

#include <QString>
#include <QStringList>

namespace xumexam {
class ClientDataSet;
}

// The answers of an interrupted attempt, read back from the server's backup rows in the order
// they were written, so the last answer of each item, blank or question wins. Rows that fall
// outside the paper (a part flagged but empty, a paper changed since) are passed over.
class AnswerRecovery
{
public:
    explicit AnswerRecovery(UseCaseContext context) : m_context(context) {}

    // One entry per item, blank or question (from 0), empty where nothing was backed up.
    // False with failure when the server could not be asked.
    bool choices(int itemCount, QStringList *answers, QString *failure);
    bool fills(int blankCount, QStringList *answers, QString *failure);
    bool essays(int questionCount, QStringList *answers, QString *failure);

private:
    bool read(xumexam::ClientDataSet &rows, const QString &command, const QString &positionField, int count,
              QStringList *answers, QString *failure);

    UseCaseContext m_context;
};
