#pragma once

#include <functional>
#include <QSqlDatabase>

namespace xumexam {

// What a write job wants done with its work once it has run.
enum class WriteOutcome
{
    Commit,   // keep it
    RollBack, // undo it; the job's reply says why (refused rows)
    Failed    // undo it; the database failed, the message says how
};

// One write transaction's work, run on the connection it is given (not necessarily the calling
// thread's own) inside a transaction it neither begins nor ends.
using WriteJob = std::function<WriteOutcome(QSqlDatabase &db, QString *problem)>;

} // namespace xumexam
