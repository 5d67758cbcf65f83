#pragma once

#include "HttpConnection.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace xumexam {

// The open connections: admitted within a cap per client address and a cap in total, and all
// shut down together when the server stops. Thread-safe.
class ConnectionTable
{
public:
    enum class Admission
    {
        Admitted,
        AddressFull, // the client's address holds its share
        Full,        // the server holds its total
        Closed       // the server is stopping
    };

    ConnectionTable(int maxPerAddress, int maxTotal);

    Admission enter(const std::shared_ptr<HttpConnection> &connection);
    // Called by an admitted connection as it ends; a connection never admitted is ignored.
    void leave(const HttpConnection *connection);
    // Admits no more and shuts every open connection down.
    void closeAll();
    // False when connections are still open at the deadline.
    bool waitUntilEmpty(std::chrono::steady_clock::duration timeout);

private:
    struct Entry
    {
        boost::asio::ip::address address;
        std::weak_ptr<HttpConnection> connection;
    };

    const int m_maxPerAddress;
    const int m_maxTotal;
    std::mutex m_lock;
    std::condition_variable m_emptied;
    std::unordered_map<const HttpConnection *, Entry> m_open;
    std::map<boost::asio::ip::address, int> m_perAddress;
    bool m_closed = false;
};

} // namespace xumexam
