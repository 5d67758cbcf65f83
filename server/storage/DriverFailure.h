#pragma once

#include <QString>

class QSqlError;

namespace xumexam {

struct DatabaseConfig;

// Short reasons for what the database drivers report, so that a message is one sentence an
// operator can act on rather than the drivers' own multi-line text. A cause not recognised gets
// a general reason.
namespace DriverFailure {

// Why the configured database could not be opened (or set up right after opening).
QString openReason(const DatabaseConfig &config, const QSqlError &error);
// Why SQLite could not write the file at path.
QString fileWriteReason(const QString &path, const QSqlError &error);
// Whether SQLite refused a statement for the values it writes (a constraint, a type), which
// undoes that statement alone; a full disk or an I/O error may have ended the whole transaction.
bool sqliteRefusedValues(const QSqlError &error);

} // namespace DriverFailure

} // namespace xumexam
