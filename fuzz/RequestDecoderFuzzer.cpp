// Arbitrary request bodies through the wire decoder of each request kind. Besides not crashing,
// what the decoder accepted must survive being written and read again unchanged, or the server
// would answer a different request than the one a client re-sends. The /open reply, which the
// client reads item by item, goes through the same.
#include "FuzzCheck.h"
#include "WireMessages.h"

#include <cstddef>
#include <cstdint>

using namespace xumexam;

namespace {

template <typename Request> void decodeAndRoundTrip(const QByteArray &body)
{
    Request request;
    QString error;
    if (!wire::decode(body, &request, &error))
        return;
    const QByteArray written = wire::encode(request);
    Request again;
    fuzz::require(wire::decode(written, &again, &error), "an encoded request decodes");
    fuzz::require(wire::encode(again) == written, "a decoded request encodes to the same bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    decodeAndRoundTrip<CommandRequest>(body);
    decodeAndRoundTrip<OpenBatchRequest>(body);
    decodeAndRoundTrip<ApplyRequest>(body);
    decodeAndRoundTrip<CallRequest>(body);
    decodeAndRoundTrip<OpenReply>(body);
    return 0;
}
