/*
 * Drives one loopback socket with POSIX calls and cuts complete HTTP answers out of the byte
 * stream. Reading goes through receive, which collects bytes in m_received; readAnswer takes
 * answers from that buffer, while closedWithin empties it.
 */
#include "RawHttpConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <sys/socket.h>
#include <unistd.h>

namespace xumexam::test {

RawHttpConnection::RawHttpConnection(int port)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

RawHttpConnection::~RawHttpConnection()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RawHttpConnection::send(const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (m_fd >= 0 && sent < bytes.size()) {
        // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return m_fd >= 0;
}

bool RawHttpConnection::receive(int waitMs)
{
    pollfd ready{m_fd, POLLIN, 0};
    // A quiet connection still counts as open, so true does not mean that bytes arrived.
    if (::poll(&ready, 1, waitMs) <= 0)
        return true;
    char buffer[16384];
    const ssize_t n = ::recv(m_fd, buffer, sizeof(buffer), 0);
    if (n <= 0)
        return false;
    m_received.append(buffer, qsizetype(n));
    return true;
}

RawHttpConnection::Answer RawHttpConnection::readAnswer(int waitMs)
{
    static const QRegularExpression head(QStringLiteral("^HTTP/1\\.[01] (\\d+) [^\r]*\r\n(?:.*\r\n)?"
                                                        "Content-Length: (\\d+)\r\n"),
                                         QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
    for (QDeadlineTimer deadline(waitMs); m_fd >= 0;) {
        const qsizetype headEnd = m_received.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            // The two extra bytes keep the line end of the last header, which the pattern demands
            // after the length. With "HTTP/1.1 200 OK", "Content-Length: 5" and the body "hello",
            // headEnd is 34, the body starts at 38 and the answer is complete at 43 bytes.
            const auto match = head.match(QString::fromLatin1(m_received.left(headEnd + 2)));
            const qsizetype length = match.hasMatch() ? match.captured(2).toLongLong() : -1;
            if (length >= 0 && m_received.size() >= headEnd + 4 + length) {
                Answer answer{match.captured(1).toInt(), m_received.mid(headEnd + 4, length)};
                // Bytes behind this answer stay buffered, so the next call can return a second
                // answer without reading the socket.
                m_received.remove(0, headEnd + 4 + length);
                return answer;
            }
        }
        if (deadline.hasExpired() || !receive(int(deadline.remainingTime())))
            break;
    }
    return Answer();
}

bool RawHttpConnection::closedWithin(int waitMs)
{
    for (QDeadlineTimer deadline(waitMs); !deadline.hasExpired();) {
        if (!receive(int(deadline.remainingTime())))
            return true;
        m_received.clear();
    }
    return false;
}

} // namespace xumexam::test
