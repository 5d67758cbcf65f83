/*
 * Turns ticks into a version: 0 gives 1, 29 gives 30, 30 gives 1 again.
 */
#include "PaperVersion.h"

#include "PaperOrder.h"

int PaperVersion::draw(quint32 ticks)
{
    return int(ticks % Count) + 1;
}

QString PaperVersion::orderClause(int version)
{
    return PaperOrder::clause(version);
}
