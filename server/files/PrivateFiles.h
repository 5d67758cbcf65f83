#pragma once

#include <QString>

namespace xumexam {

// The database, its WAL and shared-memory files, backups and logs hold password hashes, items,
// keys and answers: no other local user may read them, whatever umask the server was started with.
namespace PrivateFiles {

// From here on every file the process creates is its owner's alone (0600, folders 0700).
void restrictNewFiles();
// An existing file that its group or others may read or write is made its owner's alone; a
// missing file, or one that another account owns, is left as it is. SQLite gives its -wal and
// -shm files the mode of the database file, so the database's own mode decides theirs.
void restrictExisting(const QString &path);

} // namespace PrivateFiles

} // namespace xumexam
