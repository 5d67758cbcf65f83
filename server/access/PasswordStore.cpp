/*
 * Keeps two hashes per user in xumpassword, the current one and the one before it, on the
 * connection the caller passes in. A caller first asks isNewPassword, makes the slow hash if
 * needed, and then calls write, which reads the stored pair and replaces it, swaps it or leaves it
 * alone. User ids are trimmed on the way into this table, so that reading, writing and removing
 * meet the same row.
 */
#include "PasswordStore.h"

#include "Database.h"
#include "PasswordHash.h"

#include <QSqlQuery>
#include <QVector>

namespace xumexam::PasswordStore {

namespace {

bool run(QSqlDatabase &db, const QString &sql, const QVariantList &values, QString *problem)
{
    PreparedQuery query = Database::prepare(db, sql, problem);
    return query.isValid() && query.exec(values, problem);
}

// One upsert serves a user's first password and later ones alike. It takes userId as given, so
// callers trim it first.
bool put(QSqlDatabase &db, const QString &userId, const QString &hash, const QString &previous,
         QString *problem)
{
    return run(
        db,
        QStringLiteral("INSERT INTO \"xumpassword\" (\"userid\", \"pwhash\", \"previous\") VALUES (?, ?, ?) "
                       "ON CONFLICT (\"userid\") DO UPDATE SET \"pwhash\" = excluded.\"pwhash\", "
                       "\"previous\" = excluded.\"previous\""),
        {userId, hash, previous}, problem);
}

} // namespace

bool read(QSqlDatabase &db, const QString &userId, Stored *stored, QString *problem)
{
    *stored = Stored();
    PreparedQuery query = Database::prepare(
        db, QStringLiteral("SELECT \"pwhash\", \"previous\" FROM \"xumpassword\" WHERE \"userid\" = ?"),
        problem);
    if (!query.isValid() || !query.exec({userId.trimmed()}, problem))
        return false;
    // A user without a row is no failure: both hashes stay empty and the result is still true.
    if (query->next())
        *stored = Stored{query->value(0).toString(), query->value(1).toString()};
    return true;
}

bool isNewPassword(const QString &written)
{
    return !written.isEmpty() && !PasswordHash::isPlaceholder(written);
}

bool write(QSqlDatabase &db, const QString &userId, const QString &written, const QString &newHash,
           QString *problem)
{
    Stored stored;
    if (!read(db, userId, &stored, problem))
        return false;
    // The current hash moves to previous: a stored pair (B, A) and a new password with hash C give
    // (C, B).
    if (isNewPassword(written))
        return put(db, userId.trimmed(), newHash, stored.hash, problem);
    // Putting the previous hash back swaps the pair, (B, A) becoming (A, B), so that this too can
    // be undone. The test for empty comes first because a user with no previous hash has an empty
    // placeholder, which would otherwise equal an empty userpwd and wipe the current hash.
    if (!written.isEmpty() && written == PasswordHash::placeholder(stored.previous))
        return put(db, userId.trimmed(), stored.previous, stored.hash, problem);
    return true;
}

bool remove(QSqlDatabase &db, const QString &userId, QString *problem)
{
    return run(db, QStringLiteral("DELETE FROM \"xumpassword\" WHERE \"userid\" = ?"), {userId.trimmed()},
               problem);
}

bool migrate(QSqlDatabase &db, int *moved, QString *problem)
{
    *moved = 0;
    // The rows are gathered first and the query goes out of scope, so no reading statement is open
    // on the connection while the loop below updates the same table.
    QVector<QPair<QString, QString>> plain;
    {
        PreparedQuery query = Database::prepare(
            db,
            QStringLiteral(
                "SELECT \"userid\", \"userpwd\" FROM \"examuser\" WHERE \"userpwd\" IS NOT NULL AND "
                "\"userpwd\" <> ''"),
            problem);
        if (!query.isValid() || !query.exec({}, problem))
            return false;
        while (query->next())
            plain.append({query->value(0).toString(), query->value(1).toString()});
    }
    for (const auto &user : plain) {
        const QString hash = PasswordHash::make(user.second);
        if (hash.isEmpty()) {
            *problem = QStringLiteral("the password of user %1 cannot be hashed").arg(user.first.trimmed());
            return false;
        }
        // The UPDATE names the id exactly as it was read, untrimmed, to meet its row, while the
        // hash is filed under the trimmed id.
        if (!put(db, user.first.trimmed(), hash, QString(), problem) ||
            !run(db, QStringLiteral("UPDATE \"examuser\" SET \"userpwd\" = '' WHERE \"userid\" = ?"),
                 {user.first}, problem))
            return false;
        ++*moved;
    }
    return true;
}

} // namespace xumexam::PasswordStore
