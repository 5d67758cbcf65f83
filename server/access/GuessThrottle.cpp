/*
 * Slows repeated guesses by keeping up to two rows per guess in xumguess, one for the account and
 * one for the address. A caller first asks attempt(), which counts a miss before the guess is
 * judged, and calls succeeded() only once the guess proved right; a guess not reported as right
 * stays a miss. Each call does its reading, deciding and storing inside one Database::write.
 * read() and the clean-up at the end of attempt() use the same rule for when misses are forgotten,
 * so the two must change together.
 */
#include "GuessThrottle.h"

#include "Database.h"

#include <algorithm>
#include <cmath>
#include <QCryptographicHash>
#include <QDateTime>

namespace xumexam {

namespace {

struct Misses
{
    qint64 count = 0;
    double last = 0;  // ms since the epoch: the servers share the wall clock, not a steady one
    double until = 0; // no guess before this
};

double nowMs()
{
    return double(QDateTime::currentMSecsSinceEpoch());
}

// The key's misses, none when there are none or they are forgotten.
bool read(QSqlDatabase &db, bool lockRow, const QString &key, const GuessLimits &limits, double now,
          Misses *misses, QString *problem)
{
    *misses = Misses();
    PreparedQuery query = Database::prepare(
        db,
        QStringLiteral(
            "SELECT \"misses\", \"lastmiss\", \"waituntil\" FROM \"xumguess\" WHERE \"guesskey\" = ?") +
            (lockRow ? QStringLiteral(" FOR UPDATE") : QString()),
        problem);
    if (!query.isValid() || !query.exec({key}, problem))
        return false;
    if (query->next()) {
        const Misses stored{query->value(0).toLongLong(), query->value(1).toDouble(),
                            query->value(2).toDouble()};
        // Misses are dropped only when both the quiet spell and the wait are over, so a
        // longestWait set above forgetAfter would still be served in full.
        if (!(now - stored.last > double(limits.forgetAfter.count()) && now >= stored.until))
            *misses = stored;
    }
    return true;
}

// A digest already in the table has all three values replaced, so the caller passes the whole new
// state and not a difference.
bool store(QSqlDatabase &db, const QString &key, const Misses &misses, QString *problem)
{
    PreparedQuery query = Database::prepare(
        db,
        QStringLiteral(
            "INSERT INTO \"xumguess\" (\"guesskey\", \"misses\", \"lastmiss\", \"waituntil\") VALUES "
            "(?, ?, ?, ?) ON CONFLICT (\"guesskey\") DO UPDATE SET \"misses\" = "
            "\"excluded\".\"misses\", \"lastmiss\" = \"excluded\".\"lastmiss\", \"waituntil\" = "
            "\"excluded\".\"waituntil\""),
        problem);
    return query.isValid() && query.exec({key, misses.count, misses.last, misses.until}, problem);
}

bool forget(QSqlDatabase &db, const QString &key, QString *problem)
{
    PreparedQuery query =
        Database::prepare(db, QStringLiteral("DELETE FROM \"xumguess\" WHERE \"guesskey\" = ?"), problem);
    return query.isValid() && query.exec({key}, problem);
}

} // namespace

QString GuessThrottle::key(Kind kind, char what, const QString &name)
{
    // Login is 0, so the account " Anna " gives the text "0uanna". The letter keeps an account and
    // an address of the same spelling apart. Reordering Kind would hand the stored rows to another
    // kind.
    const QString text = QString::number(int(kind)) + QLatin1Char(what) + name.trimmed().toLower();
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool GuessThrottle::attempt(Kind kind, const QString &account, const QString &address,
                            std::chrono::milliseconds *wait, QString *problem)
{
    *wait = std::chrono::milliseconds::zero();
    // FOR UPDATE makes a second transaction wait at an existing row until the first has finished
    // with it, so its count is not read while it is being raised.
    const bool lockRows = m_database.backend() == Backend::Postgres;
    const QString keys[] = {key(kind, 'u', account), key(kind, 'a', address)};
    const bool named[] = {!account.trimmed().isEmpty(), !address.isEmpty()};
    const WriteOutcome outcome = m_database.write(
        [&](QSqlDatabase &db, QString *failure) {
            const double now = nowMs();
            Misses misses[2];
            double until = now;
            // The account's row comes before the address's, as in succeeded(). With the orders
            // reversed, two transactions could each hold the row the other wants.
            for (int i = 0; i < 2; ++i) {
                // An empty account or address is skipped and its Misses stay zero, so callers
                // without a name do not share one count.
                if (named[i] && !read(db, lockRows, keys[i], m_limits, now, &misses[i], failure))
                    return WriteOutcome::Failed;
                until = std::max(until, misses[i].until);
            }
            *wait = std::chrono::milliseconds(qint64(std::ceil(until - now)));
            // Nothing was written, yet the outcome is Commit: the method must return true here,
            // since false means that the database failed.
            if (wait->count() > 0)
                return WriteOutcome::Commit;
            for (int i = 0; i < 2; ++i) {
                if (!named[i])
                    continue;
                Misses &next = misses[i];
                ++next.count;
                next.last = now;
                // With the default limits the first four misses set no wait, the fifth sets 1 s,
                // the sixth 2 s, the thirteenth 256 s, and from the fourteenth on the cap of 300 s
                // holds. The loop ends once delay reaches longestWait, so a large count cannot
                // overflow it.
                const qint64 over = next.count - m_limits.freeMisses;
                if (over >= 0) {
                    auto delay = m_limits.firstWait;
                    for (qint64 k = 0; k < over && delay < m_limits.longestWait; ++k)
                        delay *= 2;
                    next.until = now + double(std::min(delay, m_limits.longestWait).count());
                }
                if (!store(db, keys[i], next, failure))
                    return WriteOutcome::Failed;
            }
            // The quiet ones go, so the table holds only the accounts and addresses guessing now.
            PreparedQuery quiet = Database::prepare(
                db, QStringLiteral("DELETE FROM \"xumguess\" WHERE \"lastmiss\" < ? AND \"waituntil\" <= ?"),
                failure);
            if (!quiet.isValid() || !quiet.exec({now - double(m_limits.forgetAfter.count()), now}, failure))
                return WriteOutcome::Failed;
            return WriteOutcome::Commit;
        },
        problem);
    return outcome == WriteOutcome::Commit;
}

bool GuessThrottle::succeeded(Kind kind, const QString &account, const QString &address, QString *problem)
{
    const bool lockRows = m_database.backend() == Backend::Postgres;
    const WriteOutcome outcome = m_database.write(
        [&](QSqlDatabase &db, QString *failure) {
            const double now = nowMs();
            const QString fromAddress = key(kind, 'a', address);
            Misses misses;
            if (!forget(db, key(kind, 'u', account), failure) ||
                !read(db, lockRows, fromAddress, m_limits, now, &misses, failure))
                return WriteOutcome::Failed;
            // Takes back the miss attempt() counted. With no row stored the count goes from 0 to
            // -1, and the delete simply finds nothing.
            if (--misses.count <= 0)
                return forget(db, fromAddress, failure) ? WriteOutcome::Commit : WriteOutcome::Failed;
            // With 5 free misses, a count going from 5 to 4 lifts the address's wait, while one
            // going from 6 to 5 keeps it.
            if (misses.count < m_limits.freeMisses)
                misses.until = 0;
            return store(db, fromAddress, misses, failure) ? WriteOutcome::Commit : WriteOutcome::Failed;
        },
        problem);
    return outcome == WriteOutcome::Commit;
}

} // namespace xumexam
