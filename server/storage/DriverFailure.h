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

} // namespace DriverFailure

} // namespace xumexam
