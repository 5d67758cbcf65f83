#pragma once

#include <QString>

// The 30 orderings of an exam's items, one per paper version: the clause the client appends to
// its item query, and which the server knows as part of the statements it runs.
namespace PaperOrder {

constexpr int Count = 30;

// "order by OrderbyB" for version 1; empty for a number that is no version.
QString clause(int version);

} // namespace PaperOrder
