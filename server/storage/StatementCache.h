#pragma once

#include "PreparedQuery.h"

#include <QHash>
#include <QSqlDatabase>

namespace xumexam {

// The statements one connection has prepared, kept by their text so the next request with the
// same statement only binds and runs it: no prepare, and on PostgreSQL no PREPARE and
// DEALLOCATE round trips around every EXECUTE. Bounded: the least recently used goes first,
// and a very long statement (a huge IN list) is prepared for its one use only.
class StatementCache
{
public:
    static constexpr int kCapacity = 64;
    static constexpr int kLongestKept = 8192;

    explicit StatementCache(QSqlDatabase db);
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // An invalid query with the driver's message when the statement does not prepare.
    PreparedQuery prepare(const QString &sql, QString *problem);
    // Drops every kept statement, as when the connection is opened anew.
    void clear() { m_kept.clear(); }

private:
    struct Kept
    {
        std::shared_ptr<QSqlQuery> query;
        quint64 lastUse = 0;
    };

    std::shared_ptr<QSqlQuery> prepareNew(const QString &sql, QString *problem) const;
    void makeRoom();

    QSqlDatabase m_db;
    QHash<QString, Kept> m_kept;
    quint64 m_uses = 0;
};

} // namespace xumexam
