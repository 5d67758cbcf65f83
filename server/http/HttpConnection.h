#pragma once

#include <boost/asio/ip/address.hpp>

namespace xumexam {

// One client connection as the connection table sees it: where it comes from, and how to end it
// when the server stops.
class HttpConnection
{
public:
    virtual ~HttpConnection() = default;
    virtual const boost::asio::ip::address &remoteAddress() const = 0;
    // Ends the connection once the reply in progress, if any, is sent; safe from any thread.
    virtual void shutDown() = 0;
};

} // namespace xumexam
