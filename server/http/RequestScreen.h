#pragma once

#include <boost/beast/http/message.hpp>

namespace xumexam {

// Which requests the front answers itself once their headers are in, before any of the body is
// read: only POST (and GET of the health check) reaches the handler, and only with a body as it is (no
// content coding, no transfer coding but chunked), so the size limit holds for what the handler gets.
class RequestScreen
{
public:
    // 0 when the request goes on; otherwise the status to refuse it with.
    static int refusal(const boost::beast::http::request_header<> &header);
};

} // namespace xumexam
