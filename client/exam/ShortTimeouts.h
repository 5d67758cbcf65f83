#pragma once

#include "UseCaseContext.h"

namespace xumexam {
class RemoteConnection;
}

// The calls a candidate's handler makes on the way (backups, the server's clock for a file name)
// wait only briefly for the server: while this lives, the connection's time-outs are the short
// ones of the settings, and the usual ones come back after.
class ShortTimeouts
{
public:
    explicit ShortTimeouts(const UseCaseContext &context);
    ~ShortTimeouts();
    ShortTimeouts(const ShortTimeouts &) = delete;
    ShortTimeouts &operator=(const ShortTimeouts &) = delete;

private:
    xumexam::RemoteConnection &m_connection;
    int m_connectMs;
    int m_readMs;
};
