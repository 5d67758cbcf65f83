#pragma once

#include "Session.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <QDateTime>
#include <QHash>
#include <thread>

namespace xumexam {

class Database;

// The open sessions, kept in the database so that every server in front of it knows them. A row
// holds a digest of the token, never the token; a session unused for the idle time ends.
//
// Every call reads its session's row, so a session ended on one server is ended on all. Marking
// the last use costs a durable write; sessions in use are marked at most once a minute, and the
// marks are collected and written together in one transaction (writeTouches, every few seconds
// on a thread of their own), so a room opening its sessions at once waits for no commit.
class SessionStore
{
public:
    using Clock = std::function<QDateTime()>;

    SessionStore(Database &database, int idleSeconds, Clock clock = &QDateTime::currentDateTime);
    // Writes the marks still waiting.
    ~SessionStore();
    SessionStore(const SessionStore &) = delete;
    SessionStore &operator=(const SessionStore &) = delete;

    // A new session; the one named by replacing (the caller's earlier token) ends.
    bool open(const QString &replacing, const QString &userId, int role, unsigned grants, Session *session,
              QString *problem);
    // The session of token, or a closed one when there is none (unknown, ended, idle too long).
    bool find(const QString &token, Session *session, QString *problem);
    // Stores the role and grants of session.
    bool update(const Session &session, QString *problem);
    bool end(const QString &token, QString *problem);

    // Writes the last uses marked since the last time, in one transaction. A session ended
    // meanwhile stays ended: a mark only moves the time of a row that is still there.
    bool writeTouches(QString *problem);
    // Runs writeTouches every intervalMs on a thread of its own until the store is destroyed.
    void writeTouchesEvery(int intervalMs);

private:
    bool write(const QString &sql, const QVariantList &values, QString *problem);

    Database &m_database;
    const int m_idleSeconds;
    const Clock m_clock;

    std::mutex m_touchLock;
    QHash<QString, QDateTime> m_touches; // by token digest: the use not yet written
    std::condition_variable m_stopping;
    bool m_stop = false;
    std::thread m_writer;
};

} // namespace xumexam
