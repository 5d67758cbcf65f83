#include "RequestScreen.h"

#include "HealthCheck.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/rfc7230.hpp>

namespace xumexam {

namespace http = boost::beast::http;

namespace {

// True when every coding the field lists is the one given.
bool onlyCoding(const http::request_header<> &header, http::field field, const char *coding)
{
    // A missing field gives an empty range and passes. Repeated fields are all checked, so "gzip,
    // chunked" fails on gzip.
    const auto values = header.equal_range(field);
    for (auto value = values.first; value != values.second; ++value) {
        for (const auto &listed : http::token_list(value->value())) {
            if (!boost::beast::iequals(listed, coding))
                return false;
        }
    }
    return true;
}

} // namespace

int RequestScreen::refusal(const http::request_header<> &header)
{
    if (header.method() == http::verb::unknown)
        return 400;
    // The health check is the one call a monitor makes with GET.
    const bool health = header.method() == http::verb::get &&
                        header.target().substr(0, header.target().find('?')) == HealthCheck::Path;
    if (header.method() != http::verb::post && !health)
        return 404;
    if (!onlyCoding(header, http::field::content_encoding, "identity") ||
        !onlyCoding(header, http::field::transfer_encoding, "chunked"))
        return 415;
    return 0;
}

} // namespace xumexam
