#pragma once

#include "PaperOrder.h"

#include <QString>

// The paper version: which of 30 orderings of an exam's items a candidate gets. The checking,
// printing and practice forms order their items by the same clauses.
class PaperVersion
{
public:
    static constexpr int Count = PaperOrder::Count;

    // The version of an attempt started at ticks milliseconds of the workstation's uptime: 1 to 30.
    static int draw(quint32 ticks);
    static bool isVersion(int version) { return version >= 1 && version <= Count; }
    // The clause appended to the item query ("order by OrderbyB"); empty for no version.
    static QString orderClause(int version);
};
