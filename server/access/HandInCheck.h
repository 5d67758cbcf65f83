#pragma once

#include "StatementRegistry.h"
#include "WireMessages.h"

#include <QSqlDatabase>

namespace xumexam {

// A student's hand-in scores the paper on the workstation; the server takes its result rows only
// when they agree with the exam's stored items: each choice row's key and points as stored, an
// "O" only where the answer is the key, a choice total no higher than those rows earn, none of the
// scores only the teachers' checking writes, and no blank worth more than the exam's blanks. The
// answers themselves are the student's. A practice's counters go up by one use and at most one
// miss, and its score row claims no more than its check earned (PracticeTally).
namespace HandInCheck {

// False with *refusal set when a change does not agree, or with *problem when the database fails.
bool agrees(QSqlDatabase &db, StatementRegistry::Verify what, const QVector<Change> &changes,
            const QString &user, QString *refusal, QString *problem);

} // namespace HandInCheck

} // namespace xumexam
