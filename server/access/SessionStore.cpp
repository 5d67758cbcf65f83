/*
 * Keeps sessions as rows of xumsession, found by the digest of their token, and collects their
 * last uses in m_touches until writeTouches stores them. A call goes through find, which reads the
 * row, prefers a newer waiting mark to the stored time, ends a session left idle too long and
 * otherwise marks the use. Calling threads and the writer thread share m_touches and m_stop under
 * m_touchLock, which is not held during a database call.
 */
#include "SessionStore.h"

#include "Catalogue.h"
#include "Database.h"
#include "EventLog.h"
#include "StorageValue.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace xumexam {

namespace {

// A session used again within this many seconds keeps the time it was last marked.
constexpr int kTouchSeconds = 60;

// The SHA-256 of the token in hex, the key both of the table's rows and of m_touches.
QString digest(const QString &token)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex());
}

// Eight 32-bit words from the system's random source, written as 64 hex characters.
QString newToken()
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

// Looked up once and then kept. The catalogue must have XumSession with its lastuse field, since
// the result is dereferenced unchecked.
const FieldDef &lastUseField()
{
    static const FieldDef field =
        *Catalogue::serverTable(QStringLiteral("XumSession"))->field(QStringLiteral("lastuse"));
    return field;
}

// Times are compared inside SQL too, so each one bound there takes the column's own storage form.
QVariant stored(const QDateTime &time)
{
    return toStorage(time, lastUseField());
}

} // namespace

SessionStore::SessionStore(Database &database, int idleSeconds, Clock clock)
    : m_database(database), m_idleSeconds(idleSeconds), m_clock(std::move(clock))
{}

SessionStore::~SessionStore()
{
    if (m_writer.joinable()) {
        {
            // Setting m_stop under the lock keeps the writer from missing it between testing the
            // flag and starting to wait.
            std::lock_guard<std::mutex> lock(m_touchLock);
            m_stop = true;
        }
        m_stopping.notify_all();
        m_writer.join();
    }
    // Runs after the join, so no other writer is active. A failure here loses the waiting marks,
    // as no later pass follows.
    QString problem;
    writeTouches(&problem);
}

// Call it at most once per store: assigning over a std::thread that is still joinable terminates
// the program.
void SessionStore::writeTouchesEvery(int intervalMs)
{
    m_writer = std::thread([this, intervalMs] {
        std::unique_lock<std::mutex> lock(m_touchLock);
        while (!m_stop) {
            m_stopping.wait_for(lock, std::chrono::milliseconds(intervalMs), [this] { return m_stop; });
            // writeTouches takes the same mutex, which is not recursive, so holding it here would
            // deadlock.
            lock.unlock();
            QString problem;
            if (!writeTouches(&problem))
                EventLog::write(QStringLiteral("database-failure"),
                                {{QStringLiteral("path"), QStringLiteral("session-last-use")},
                                 {QStringLiteral("reason"), problem}},
                                true);
            lock.lock();
        }
    });
}

bool SessionStore::writeTouches(QString *problem)
{
    // Copied, not taken: until they are committed, this server's calls still see them.
    QHash<QString, QDateTime> touches;
    {
        // The lock covers only the copy, so calls in find do not wait for the commit.
        std::lock_guard<std::mutex> lock(m_touchLock);
        touches = m_touches;
    }
    if (touches.isEmpty())
        return true;
    const WriteOutcome outcome = m_database.write(
        [&](QSqlDatabase &db, QString *failure) {
            // Never moves a time back, and finds no row of a session ended meanwhile.
            PreparedQuery query = Database::prepare(
                db,
                QStringLiteral(
                    "UPDATE \"xumsession\" SET \"lastuse\" = ? WHERE \"token\" = ? AND \"lastuse\" < ?"),
                failure);
            if (!query.isValid())
                return WriteOutcome::Failed;
            for (auto it = touches.cbegin(); it != touches.cend(); ++it) {
                const QVariant at = stored(it.value());
                if (!query.exec({at, it.key(), at}, failure))
                    return WriteOutcome::Failed;
            }
            return WriteOutcome::Commit;
        },
        problem);
    if (outcome != WriteOutcome::Commit)
        return false; // kept for the next time
    std::lock_guard<std::mutex> lock(m_touchLock);
    // Only marks no newer than the written ones go. If 10:00:00 was copied and a call marked
    // 10:01:05 during the write, the later mark stays for the next pass.
    for (auto it = touches.cbegin(); it != touches.cend(); ++it) {
        const auto waiting = m_touches.constFind(it.key());
        if (waiting != m_touches.cend() && *waiting <= it.value())
            m_touches.erase(waiting);
    }
    return true;
}

bool SessionStore::write(const QString &sql, const QVariantList &values, QString *problem)
{
    const WriteOutcome outcome = m_database.write(
        [&](QSqlDatabase &db, QString *failure) {
            PreparedQuery query = Database::prepare(db, sql, failure);
            return query.isValid() && query.exec(values, failure) ? WriteOutcome::Commit
                                                                  : WriteOutcome::Failed;
        },
        problem);
    return outcome == WriteOutcome::Commit;
}

// The caller gets the token itself, the table only its digest. *session is filled only after the
// commit, so a failure leaves it as it was.
bool SessionStore::open(const QString &replacing, const QString &userId, int role, unsigned grants,
                        Session *session, QString *problem)
{
    const QDateTime now = m_clock();
    const QString token = newToken();
    // Deletion and insertion share one transaction: if the new row cannot be stored, the replaced
    // session stays open.
    const WriteOutcome outcome = m_database.write(
        [&](QSqlDatabase &db, QString *failure) {
            const auto run = [&](const QString &sql, const QVariantList &values) {
                PreparedQuery query = Database::prepare(db, sql, failure);
                return query.isValid() && query.exec(values, failure);
            };
            // Sessions left idle are cleared as new ones open.
            const bool done =
                run(QStringLiteral("DELETE FROM \"xumsession\" WHERE \"lastuse\" < ? OR \"token\" = ?"),
                    {stored(now.addSecs(-m_idleSeconds)), digest(replacing)}) &&
                run(QStringLiteral(
                        "INSERT INTO \"xumsession\" (\"token\", \"userid\", \"usertype\", \"grants\", "
                        "\"lastuse\") VALUES (?, ?, ?, ?, ?)"),
                    {digest(token), userId, role, int(grants), stored(now)});
            return done ? WriteOutcome::Commit : WriteOutcome::Failed;
        },
        problem);
    if (outcome != WriteOutcome::Commit)
        return false;
    *session = Session{token, userId, role, grants};
    return true;
}

// False means a database failure only. An unknown, ended or idle session gives true with *session
// closed, so callers must also check isOpen.
bool SessionStore::find(const QString &token, Session *session, QString *problem)
{
    *session = Session();
    if (token.isEmpty())
        return true;
    const QString key = digest(token);
    QDateTime lastUse;
    Session found;
    const bool ran = m_database.read(
        [&](QSqlDatabase &db, QString *failure) {
            PreparedQuery query = Database::prepare(
                db,
                QStringLiteral("SELECT \"userid\", \"usertype\", \"grants\", \"lastuse\" FROM "
                               "\"xumsession\" WHERE \"token\" = ?"),
                failure);
            if (!query.isValid() || !query.exec({key}, failure))
                return false;
            if (query->next()) {
                found = Session{token, query->value(0).toString().trimmed(), query->value(1).toInt(),
                                unsigned(query->value(2).toInt())};
                lastUse = fromStorage(query->value(3), lastUseField()).toDateTime();
            }
            return true;
        },
        problem);
    if (!ran)
        return false;
    const QDateTime now = m_clock();
    {
        // The stored time can lag behind a waiting mark, and judging by it alone could end a
        // session still in use. A mark whose row is gone is dropped.
        std::lock_guard<std::mutex> lock(m_touchLock);
        const auto waiting = m_touches.constFind(key);
        if (waiting != m_touches.cend()) {
            if (!found.isOpen())
                m_touches.erase(waiting);
            else if (*waiting > lastUse)
                lastUse = *waiting;
        }
    }
    if (!found.isOpen())
        return true;
    // *session is still the closed one here, so the caller sees no session, whether or not the
    // deletion succeeds.
    if (lastUse.addSecs(m_idleSeconds) < now)
        return end(token, problem);
    // With a last mark at 10:00:00, a call at 10:00:40 leaves it and one at 10:01:01 sets a new
    // one.
    if (lastUse.addSecs(kTouchSeconds) < now) {
        std::lock_guard<std::mutex> lock(m_touchLock);
        m_touches.insert(key, now);
    }
    *session = found;
    return true;
}

bool SessionStore::update(const Session &session, QString *problem)
{
    return write(
        QStringLiteral("UPDATE \"xumsession\" SET \"usertype\" = ?, \"grants\" = ? WHERE \"token\" = ?"),
        {session.role, int(session.grants), digest(session.token)}, problem);
}

bool SessionStore::end(const QString &token, QString *problem)
{
    if (token.isEmpty())
        return true;
    {
        // A mark that another call adds after this does no harm: its UPDATE finds no row once the
        // session is deleted.
        std::lock_guard<std::mutex> lock(m_touchLock);
        m_touches.remove(digest(token));
    }
    return write(QStringLiteral("DELETE FROM \"xumsession\" WHERE \"token\" = ?"), {digest(token)}, problem);
}

} // namespace xumexam
