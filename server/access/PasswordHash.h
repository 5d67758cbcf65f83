#pragma once

#include <QString>

namespace xumexam {

// Salted slow hashes (libsodium's argon2id) of the passwords the server compares: the users'
// substituted passwords, the proctor password and the staff codes.
namespace PasswordHash {

// The hash in libsodium's string form; empty when the library cannot make one.
QString make(const QString &password);
bool matches(const QString &hash, const QString &password);
// What a reply shows for a stored password: the same for the same hash, never the hash itself,
// so that a client writing it back keeps (or puts back) the password it stands for.
QString placeholder(const QString &hash);
bool isPlaceholder(const QString &text);

} // namespace PasswordHash

} // namespace xumexam
