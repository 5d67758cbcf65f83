#pragma once

#include <QSqlDatabase>
#include <QString>

namespace xumexam {

// The users' password hashes, beside ExamUser, on a connection the caller holds (inside its
// transaction). ExamUser.userpwd is kept empty: the login compares against the hash instead.
namespace PasswordStore {

struct Stored
{
    QString hash;
    QString previous; // the hash before the last change
};

bool read(QSqlDatabase &db, const QString &userId, Stored *stored, QString *problem);
// What a client wrote into userpwd: empty or the placeholder of the current hash keeps it, the
// placeholder of the previous one puts that back, anything else is a new password, whose hash
// newHash is (made before the transaction, since hashing is slow).
bool write(QSqlDatabase &db, const QString &userId, const QString &written, const QString &newHash,
           QString *problem);
bool remove(QSqlDatabase &db, const QString &userId, QString *problem);
// Whether written stands for a new password, which then needs a hash.
bool isNewPassword(const QString &written);
// Moves every password still stored in ExamUser.userpwd into its hash; once done, finds none.
bool migrate(QSqlDatabase &db, int *moved, QString *problem);

} // namespace PasswordStore

} // namespace xumexam
