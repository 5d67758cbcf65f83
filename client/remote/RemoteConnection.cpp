/*
 * Carries CBOR requests to the server over HTTP or TLS and turns failures into readable messages.
 * post() opens the connection when needed through setConnected(), which builds a client from the
 * parameters and proves it with a probe call. Both send through exchange(), which adds the session
 * and service key headers and picks up a session token from the reply. drop() discards the client
 * but leaves the token, so a re-opened connection continues the same session until forgetSession()
 * is called.
 */
#include "RemoteConnection.h"

#include "WireMessages.h"
#include "WireValue.h"

#include <httplib.h>
#include <QDateTime>

namespace xumexam {

namespace {

const char *const kCborType = "application/cbor";
// The server's session header, both ways.
const char *const kSessionHeader = "X-Xumexam-Session";

QString transportProblem(httplib::Error error)
{
    switch (error) {
    case httplib::Error::Connection:
        return QStringLiteral("the server cannot be reached");
    case httplib::Error::ConnectionTimeout:
        return QStringLiteral("the server did not accept the connection in time");
    case httplib::Error::Read:
        return QStringLiteral("no answer came from the server in time");
    case httplib::Error::Write:
        return QStringLiteral("the request could not be sent");
    case httplib::Error::SSLServerVerification:
        return QStringLiteral("the server's certificate cannot be verified with the CA file of the settings");
    case httplib::Error::SSLConnection:
        return QStringLiteral("no TLS connection could be made");
    // Errors without a wording of their own show httplib's text.
    default:
        return QString::fromStdString(httplib::to_string(error));
    }
}

// The httplib setters take seconds and microseconds apart, so 1500 ms is passed as 1 and 500000.
void setTimeout(httplib::Client &client, void (httplib::Client::*setter)(time_t, time_t), int ms)
{
    (client.*setter)(time_t(ms / 1000), time_t(ms % 1000) * 1000);
}

} // namespace

// The client is null while the connection is closed. The limits live beside it, so they outlast
// each client and are applied again to the next one.
struct RemoteConnection::Private
{
    std::unique_ptr<httplib::Client> client;
    int connectMs = DefaultConnectTimeoutMs;
    int readMs = DefaultReadTimeoutMs;
};

RemoteConnection::RemoteConnection(QObject *parent) : QObject(parent), d(std::make_unique<Private>()) {}

RemoteConnection::~RemoteConnection() = default;

QString RemoteConnection::paramValue(const QString &name) const
{
    for (const QString &line : m_params) {
        // The split is at the first equals sign, so a value may contain more of them. A line with
        // nothing before the sign is skipped, and of two lines with the same name the first one
        // counts.
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed();
    }
    return QString();
}

QString RemoteConnection::hostName() const
{
    const QString host = paramValue(QStringLiteral("HostName"));
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

int RemoteConnection::port() const
{
    bool ok = false;
    const int value = paramValue(QStringLiteral("port")).toInt(&ok);
    // Text that is no number, 0 and 70000 all fall back to DefaultPort.
    return ok && value > 0 && value < 65536 ? value : DefaultPort;
}

int RemoteConnection::connectTimeoutMs() const
{
    return d->connectMs;
}

int RemoteConnection::readTimeoutMs() const
{
    return d->readMs;
}

void RemoteConnection::setTimeouts(int connectMs, int readMs)
{
    // Zero and negative limits are raised to 1 ms. An open client takes the new limits at once;
    // otherwise they wait here until setConnected() builds one. Writing shares the read limit.
    d->connectMs = qMax(1, connectMs);
    d->readMs = qMax(1, readMs);
    if (d->client) {
        setTimeout(*d->client, &httplib::Client::set_connection_timeout, d->connectMs);
        setTimeout(*d->client, &httplib::Client::set_read_timeout, d->readMs);
        setTimeout(*d->client, &httplib::Client::set_write_timeout, d->readMs);
    }
}

bool RemoteConnection::setConnected(bool connected)
{
    if (!connected) {
        close();
        return true;
    }
    if (m_connected)
        return true;
    // The hook comes before any parameter is read, so the host, port or CA file it sets counts for
    // this very opening.
    if (beforeConnect)
        beforeConnect(*this);
    // With a CA file the server is spoken to over TLS and must show a certificate that file
    // vouches for, for the host named.
    const QString caFile = paramValue(QStringLiteral("CaFile"));
    if (caFile.isEmpty()) {
        d->client = std::make_unique<httplib::Client>(hostName().toStdString(), port());
    } else {
        d->client = std::make_unique<httplib::Client>(
            QStringLiteral("https://%1:%2").arg(hostName()).arg(port()).toStdString());
        d->client->set_ca_cert_path(caFile.toStdString());
        d->client->enable_server_certificate_verification(true);
    }
    // Keep-alive lets successive calls share one socket instead of connecting anew each time.
    d->client->set_keep_alive(true);
    d->client->set_tcp_nodelay(true);
    setTimeouts(d->connectMs, d->readMs);
    // Reaching the server means one harmless call answered.
    const CallRequest probe{QStringLiteral("TServerMethods1.GetServerTime"),
                            QCborArray{toCbor(QDateTime::currentDateTime())}};
    QByteArray reply;
    QString problem;
    // This must be exchange() and not post(): m_connected is still false, so post() would call
    // setConnected() again without end. Any status but 200 fails the opening, even though the
    // server did answer.
    if (exchange("/call", wire::encode(probe), &reply, &problem) != 200) {
        drop();
        m_lastError = QStringLiteral("cannot connect to the server at %1:%2: %3")
                          .arg(hostName())
                          .arg(port())
                          .arg(problem);
        return false;
    }
    m_connected = true;
    m_lastError.clear();
    return true;
}

void RemoteConnection::close()
{
    drop();
}

void RemoteConnection::drop()
{
    d->client.reset();
    m_connected = false;
}

int RemoteConnection::post(const char *path, const QByteArray &body, QByteArray *replyBody, QString *error)
{
    QString problem;
    if (!m_connected && !setConnected(true)) {
        if (error)
            *error = m_lastError;
        return 0;
    }
    const int status = exchange(path, body, replyBody, &problem);
    // Only a missing answer drops the connection. A status such as 500 shows that the server was
    // reached, so the client stays open and just the message is passed on.
    if (status == 0) {
        drop();
        problem = QStringLiteral("the connection to the server at %1:%2 failed: %3")
                      .arg(hostName())
                      .arg(port())
                      .arg(problem);
        m_lastError = problem;
    }
    if (error)
        *error = problem;
    return status;
}

// Needs an existing client and non-null replyBody and error; post() and setConnected() see to that
// client before calling.
int RemoteConnection::exchange(const char *path, const QByteArray &body, QByteArray *replyBody,
                               QString *error)
{
    httplib::Headers headers;
    if (!m_sessionToken.isEmpty())
        headers.emplace(kSessionHeader, m_sessionToken.toStdString());
    if (!m_serviceKey.isEmpty())
        headers.emplace("X-Xumexam-Service-Key", m_serviceKey.toStdString());
    auto result = d->client->Post(path, headers, body.constData(), size_t(body.size()), kCborType);
    if (!result) {
        *error = transportProblem(result.error());
        return 0;
    }
    // The token is taken whatever the status, and a reply without the header leaves the present
    // one in place.
    if (result->has_header(kSessionHeader))
        m_sessionToken = QString::fromStdString(result->get_header_value(kSessionHeader));
    *replyBody = QByteArray::fromStdString(result->body);
    if (result->status != 200) {
        // A failed call is expected to carry an encoded WireError. When the body does not decode
        // as one, the bare status makes the message.
        WireError wireError;
        QString ignored;
        *error = wire::decode(*replyBody, &wireError, &ignored)
                     ? wireError.message
                     : QStringLiteral("the server answered with HTTP status %1").arg(result->status);
    }
    return result->status;
}

} // namespace xumexam
