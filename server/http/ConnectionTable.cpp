/*
 * Keeps count of open connections, in total and per address, and refuses those over either limit.
 * One mutex guards the maps and the closed flag. To shut down, call closeAll first, which bars
 * newcomers, then waitUntilEmpty, which the last leave wakes.
 */
#include "ConnectionTable.h"

#include <vector>

namespace xumexam {

ConnectionTable::ConnectionTable(int maxPerAddress, int maxTotal)
    : m_maxPerAddress(maxPerAddress), m_maxTotal(maxTotal)
{}

ConnectionTable::Admission ConnectionTable::enter(const std::shared_ptr<HttpConnection> &connection)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    if (m_closed)
        return Admission::Closed;
    // Checked before the address is looked up, because that lookup creates an entry.
    if (int(m_open.size()) >= m_maxTotal)
        return Admission::Full;
    int &fromAddress = m_perAddress[connection->remoteAddress()];
    if (fromAddress >= m_maxPerAddress)
        return Admission::AddressFull;
    ++fromAddress;
    m_open.emplace(connection.get(), Entry{connection->remoteAddress(), connection});
    return Admission::Admitted;
}

void ConnectionTable::leave(const HttpConnection *connection)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    const auto entry = m_open.find(connection);
    // A connection that was refused or has already left is ignored, so no count drops twice.
    if (entry == m_open.end())
        return;
    const auto count = m_perAddress.find(entry->second.address);
    if (--count->second == 0)
        m_perAddress.erase(count);
    m_open.erase(entry);
    if (m_open.empty())
        m_emptied.notify_all();
}

void ConnectionTable::closeAll()
{
    std::vector<std::shared_ptr<HttpConnection>> open;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        // Set under the same lock as the copy, so no connection can enter unnoticed in between.
        m_closed = true;
        for (const auto &entry : m_open) {
            if (auto connection = entry.second.connection.lock())
                open.push_back(std::move(connection));
        }
    }
    // Outside the lock: a connection that ends here leaves the table.
    for (const auto &connection : open)
        connection->shutDown();
}

bool ConnectionTable::waitUntilEmpty(std::chrono::steady_clock::duration timeout)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // Returns false if connections remain at the timeout.
    return m_emptied.wait_for(guard, timeout, [this] { return m_open.empty(); });
}

} // namespace xumexam
