#pragma once

#include <QString>

namespace xumexam {

// Salted slow hashes (argon2id, in the string form libsodium reads and writes) of the passwords
// the server compares: the users' substituted passwords, the proctor password and the staff codes.
// Safe to call from any number of threads at once.
namespace PasswordHash {

// The hash in its string form; empty when the library cannot make one.
QString make(const QString &password);
bool matches(const QString &hash, const QString &password);
// What a reply shows for a stored password: the same for the same hash, never the hash itself,
// so that a client writing it back keeps (or puts back) the password it stands for.
QString placeholder(const QString &hash);
bool isPlaceholder(const QString &text);

} // namespace PasswordHash

} // namespace xumexam
