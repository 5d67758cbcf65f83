#pragma once

#include <QString>

namespace xumexam {

// The file holding the service key: its first line, at least 32 characters, since the key opens
// every table. The server reads it at start, the seeding and measuring tools before their calls.
namespace ServiceKeyFile {

bool read(const QString &path, QString *key, QString *error);

} // namespace ServiceKeyFile

} // namespace xumexam
