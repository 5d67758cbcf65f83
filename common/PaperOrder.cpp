#include "PaperOrder.h"

namespace {

// Indexed by version - 1. Each sorts on the item's random order keys, so only the order of the
// items changes between versions, never their choices.
const char *const kClauses[PaperOrder::Count] = {
    "order by OrderbyB",
    "order by OrderbyC",
    "order by OrderbyD",
    "order by OrderbyE",
    "order by OrderbyF",
    "order by OrderbyG",
    "order by OrderbyH",
    "order by OrderbyI",
    "order by OrderbyA Desc",
    "order by OrderbyB Desc",
    "order by OrderbyC Desc",
    "order by OrderbyD Desc",
    "order by OrderbyE Desc",
    "order by OrderbyF Desc",
    "order by OrderbyG Desc",
    "order by OrderbyH Desc",
    "order by OrderbyI Desc",
    "order by OrderbyA Asc, OrderbyB Asc",
    "order by OrderbyA Asc, OrderbyB Desc",
    "order by OrderbyB Asc, OrderbyC Asc",
    "order by OrderbyB Asc, OrderbyC Desc",
    "order by OrderbyC Asc, OrderbyD Asc",
    "order by OrderbyC Asc, OrderbyD Desc",
    "order by OrderbyD Asc, OrderbyA Asc",
    "order by OrderbyD Asc, OrderbyA Desc",
    "order by OrderbyD Asc, OrderbyB Asc",
    "order by OrderbyD Asc, OrderbyB Desc",
    "order by OrderbyD Asc, OrderbyC Asc",
    "order by OrderbyC Asc, OrderbyB Asc",
    "order by OrderbyA",
};

} // namespace

QString PaperOrder::clause(int version)
{
    return version >= 1 && version <= Count ? QString::fromLatin1(kClauses[version - 1]) : QString();
}
