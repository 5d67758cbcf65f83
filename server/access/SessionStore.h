#pragma once

#include "Session.h"

#include <QDateTime>

namespace xumexam {

class Database;

// The open sessions, kept in the database so that every server in front of it knows them. A row
// holds a digest of the token, never the token; a session unused for the idle time ends.
class SessionStore
{
public:
    SessionStore(Database &database, int idleSeconds);

    // A new session; the one named by replacing (the caller's earlier token) ends.
    bool open(const QString &replacing, const QString &userId, int role, unsigned grants, Session *session,
              QString *problem);
    // The session of token, or a closed one when there is none (unknown, ended, idle too long).
    bool find(const QString &token, Session *session, QString *problem);
    // Stores the role and grants of session.
    bool update(const Session &session, QString *problem);
    bool end(const QString &token, QString *problem);

private:
    bool write(const QString &sql, const QVariantList &values, QString *problem);

    Database &m_database;
    int m_idleSeconds;
};

} // namespace xumexam
