#pragma once

#include "UseCaseContext.h"

#include <QString>

// The click log: how long a candidate stayed on a multiple-choice item, one row for each stay of
// more than 6 and less than 180 seconds, kept in the local data set until the hand-in sends it.
class ClickLog
{
public:
    explicit ClickLog(UseCaseContext context) : m_context(context) {}

    // Milliseconds from entered to now on the 32-bit tick count, as a signed 64-bit difference:
    // a count that wrapped between the two is no stay at all.
    static qint64 stay(quint32 entered, quint32 now);
    // The candidate leaves the item (its id and key) with answer chosen; CM1->Clicktime says
    // when it was entered. True when a row was added. Only candidates are logged.
    bool leave(int itemId, const QString &key, const QString &answer);
    // The next item starts now.
    void restart();

private:
    UseCaseContext m_context;
};
