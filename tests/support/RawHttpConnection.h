#pragma once

#include <QByteArray>

namespace xumexam::test {

// A plain TCP connection to a loopback port for tests that speak HTTP by hand: bytes that need
// not be HTTP, sent at any pace, and the server's answer or its closing read back.
class RawHttpConnection
{
public:
    struct Answer
    {
        int status = 0; // 0: no complete answer
        QByteArray body;
    };

    explicit RawHttpConnection(int port);
    ~RawHttpConnection();
    RawHttpConnection(const RawHttpConnection &) = delete;
    RawHttpConnection &operator=(const RawHttpConnection &) = delete;

    bool isConnected() const { return m_fd >= 0; }
    // False once the server has closed or reset the connection.
    bool send(const QByteArray &bytes);
    // The next answer (a Content-Length body), waiting up to waitMs for it.
    Answer readAnswer(int waitMs = 10000);
    // True when the server closes or resets the connection within waitMs; what it sends
    // meanwhile is dropped.
    bool closedWithin(int waitMs);

private:
    // Appends what arrives within waitMs; false when the connection ended.
    bool receive(int waitMs);

    int m_fd = -1;
    QByteArray m_received;
};

} // namespace xumexam::test
