#pragma once

#include "DemoContent.h"

#include <QVector>

namespace xumexam {

// One student's sitting of the class's midterm: the paper version drawn, what he answered and
// how long each item held him, and the essay points his teacher gave (empty: not graded yet).
struct DemoSitting
{
    DemoAccount student;
    int version = 1;
    QStringList choices; // per item, in the exam's item order; empty when left open
    QStringList fills;   // per blank as typed; empty when left open
    QStringList essays;  // per question
    QVector<double> essayPoints;
    QVector<int> viewMilliseconds; // per item: the first look
    int minutes = 0;               // from the start to the hand-in
};

// The class that sat the anatomy midterm a week before the demo: its students and their papers,
// drawn from a fixed seed so that every demo campus holds the same class.
class DemoClass
{
public:
    static constexpr int Size = 120;

    static QVector<DemoAccount> students();
    // keys are the items' answers in the exam's order.
    static QVector<DemoSitting> midterm(const QStringList &keys);
};

} // namespace xumexam
