#pragma once

#include <QDateTime>

// When a student may review a handed-in paper, on the server's clock: from the exam's start
// until ten minutes after its scheduled end.
namespace ReviewWindow {

enum Verdict
{
    NotYet,
    Open,
    Closed,
};

Verdict verdict(const QDateTime &start, int minutes, const QDateTime &now);

} // namespace ReviewWindow
