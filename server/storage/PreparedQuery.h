#pragma once

#include <memory>
#include <QSqlQuery>
#include <QVariantList>

namespace xumexam {

// A prepared statement lent out for one use: bind, run, read, and when the handle goes the
// statement is finished, so it holds no cursor or lock while it waits in its cache.
class PreparedQuery
{
public:
    PreparedQuery() = default;
    explicit PreparedQuery(std::shared_ptr<QSqlQuery> query);
    PreparedQuery(PreparedQuery &&other) noexcept = default;
    PreparedQuery &operator=(PreparedQuery &&other) noexcept;
    ~PreparedQuery();

    bool isValid() const { return bool(m_query); }
    QSqlQuery *operator->() const { return m_query.get(); }
    QSqlQuery &operator*() const { return *m_query; }

    // Binds values by position and runs the statement; false with the driver's message.
    bool exec(const QVariantList &values, QString *problem);

private:
    void release();

    std::shared_ptr<QSqlQuery> m_query;
};

} // namespace xumexam
