#pragma once

#include "WireMessages.h"

#include <QSqlDatabase>
#include <QString>

namespace xumexam {

// What a student's practice check has earned on the server's side. The answers stay on the
// workstation, so the server counts what the check writes: each bank row whose use count it
// raises earns its points unless the check raises its miss count too. Kept in the server's table
// xumpractice until the practice's score row takes it.
namespace PracticeTally {

// The largest paper a practice draws: no score row claims more rows than that.
constexpr int LargestPaper = 100;

// The changes of the bank's counters that the apply took, each row counted once (again: its
// latest outcome).
bool count(QSqlDatabase &db, const QString &user, const QVector<Change> &changes, const ApplyReply &reply,
           QString *problem);
// What the counted rows earn together, at most the largest paper's worth of them.
bool earned(QSqlDatabase &db, const QString &user, double *total, QString *problem);
// The score row took the tally: the next practice starts afresh.
bool clear(QSqlDatabase &db, const QString &user, QString *problem);

} // namespace PracticeTally

} // namespace xumexam
