/*
 * Runs a borrowed statement with positional values, and finishes it before the handle lets go of
 * it, on destruction and on move assignment alike.
 */
#include "PreparedQuery.h"

#include <QSqlError>

namespace xumexam {

PreparedQuery::PreparedQuery(std::shared_ptr<QSqlQuery> query) : m_query(std::move(query)) {}

PreparedQuery &PreparedQuery::operator=(PreparedQuery &&other) noexcept
{
    if (this != &other) {
        // The statement held so far must be finished before its pointer is overwritten, or it
        // could go back to its cache with the cursor open.
        release();
        m_query = std::move(other.m_query);
    }
    return *this;
}

PreparedQuery::~PreparedQuery()
{
    release();
}

void PreparedQuery::release()
{
    if (m_query)
        m_query->finish();
    m_query.reset();
}

bool PreparedQuery::exec(const QVariantList &values, QString *problem)
{
    for (int i = 0; i < values.size(); ++i)
        m_query->bindValue(i, values[i]);
    if (m_query->exec())
        return true;
    *problem = m_query->lastError().text().trimmed();
    return false;
}

} // namespace xumexam
