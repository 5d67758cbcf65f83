/*
 * Hands out prepared statements by their SQL text, reusing a kept one when nobody else holds it
 * and preparing a new one otherwise. A counter of uses serves as the clock for eviction.
 */
#include "StatementCache.h"

#include <QSqlError>

namespace xumexam {

StatementCache::StatementCache(QSqlDatabase db) : m_db(std::move(db)) {}

std::shared_ptr<QSqlQuery> StatementCache::prepareNew(const QString &sql, QString *problem) const
{
    auto query = std::make_shared<QSqlQuery>(m_db);
    query->setForwardOnly(true);
    if (query->prepare(sql))
        return query;
    *problem = query->lastError().text().trimmed();
    return nullptr;
}

PreparedQuery StatementCache::prepare(const QString &sql, QString *problem)
{
    ++m_uses;
    const auto found = m_kept.find(sql);
    if (found != m_kept.end()) {
        // A statement still lent out (a caller running two at once) is not handed out twice.
        if (found->query.use_count() == 1) {
            found->lastUse = m_uses;
            return PreparedQuery(found->query);
        }
        // The second statement is not kept: its handle is the sole owner, so it goes when the
        // handle does.
        return PreparedQuery(prepareNew(sql, problem));
    }
    std::shared_ptr<QSqlQuery> query = prepareNew(sql, problem);
    if (query && sql.size() <= kLongestKept) {
        makeRoom();
        m_kept.insert(sql, Kept{query, m_uses});
    }
    return PreparedQuery(std::move(query));
}

void StatementCache::makeRoom()
{
    if (m_kept.size() < kCapacity)
        return;
    // A linear scan is enough for 64 entries. Erasing a statement that is lent out drops just the
    // cache's reference; the borrower's handle keeps it alive.
    auto oldest = m_kept.begin();
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if (it->lastUse < oldest->lastUse)
            oldest = it;
    }
    m_kept.erase(oldest);
}

} // namespace xumexam
