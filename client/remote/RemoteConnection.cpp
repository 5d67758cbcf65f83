/*
 * Sends encoded requests to the server as HTTP POSTs through cpp-httplib and turns each outcome
 * into a status, a reply body and a message. A single post is a group of one for postTogether,
 * which tries the replies read ahead, renews a connection idle too long, sends, and may repeat one
 * unsent request on the other host. Opening chooses between the chosen and the standby host and
 * counts as done once a probe call is answered with 200. Status 0 means that no answer came; it
 * drops the connection. The session token and the parameters outlive a drop, so a re-opened
 * connection continues the same session.
 */
#include "RemoteConnection.h"

#include <cstring>
#include <QElapsedTimer>
#include <QHash>

#include "statements/DataStatements.h"
#include "WireMessages.h"
#include "WireValue.h"

#include <httplib.h>
#include <QDateTime>
#include <thread>
#include <vector>

namespace xumexam {

namespace {

const char *const kCborType = "application/cbor";
// The server's session header, both ways.
const char *const kSessionHeader = "X-Xumexam-Session";
// The server a session left for this one, so the move is in both logs.
const char *const kMovedFromHeader = "X-Xumexam-Moved-From";

// Codes without a sentence of their own fall back to the library's name for them. The host and
// port are put in front later, by setConnected for an opening and by takeAnswer for a call.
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
    default:
        return QString::fromStdString(httplib::to_string(error));
    }
}

// The library's setters take seconds and microseconds, so 2500 ms is passed as 2 s and 500000 us.
void setTimeout(httplib::Client &client, void (httplib::Client::*setter)(time_t, time_t), int ms)
{
    (client.*setter)(time_t(ms / 1000), time_t(ms % 1000) * 1000);
}

// The session a call belongs to and the tools' service key, when there are.
httplib::Headers callHeaders(const QString &token, const QString &serviceKey, const QString &movedFrom)
{
    httplib::Headers headers;
    // An empty value leaves its header out altogether, so a call before the login carries no
    // session header instead of a blank one.
    if (!movedFrom.isEmpty())
        headers.emplace(kMovedFromHeader, movedFrom.toStdString());
    if (!token.isEmpty())
        headers.emplace(kSessionHeader, token.toStdString());
    if (!serviceKey.isEmpty())
        headers.emplace("X-Xumexam-Service-Key", serviceKey.toStdString());
    return headers;
}

// One answer as the transport gave it.
struct Answer
{
    // Stays 0 unless an HTTP response arrived, which is how callers tell silence from a refusal.
    int status = 0;
    QByteArray body;
    QString error;
    QString token;       // a session the reply opened, else empty
    bool unsent = false; // the request never reached a server
};

// Uses nothing but its arguments, so exchangeAll can run it on several threads at once, provided
// each thread has a client of its own.
Answer transmit(httplib::Client &client, const httplib::Headers &headers, const char *path,
                const QByteArray &body)
{
    Answer answer;
    auto result = client.Post(path, headers, body.constData(), size_t(body.size()), kCborType);
    if (!result) {
        // A read failure leaves unsent false: the server may already have carried the request out,
        // and sending it elsewhere could do the work twice.
        answer.error = transportProblem(result.error());
        // A request cut off while written is not complete, and a server acts only on whole ones.
        answer.unsent = result.error() == httplib::Error::Connection ||
                        result.error() == httplib::Error::ConnectionTimeout ||
                        result.error() == httplib::Error::Write;
        return answer;
    }
    // Taken before the status is looked at, so a token in a refusal counts too.
    if (result->has_header(kSessionHeader))
        answer.token = QString::fromStdString(result->get_header_value(kSessionHeader));
    answer.status = result->status;
    answer.body = QByteArray::fromStdString(result->body);
    // A refusal normally carries an encoded WireError. A body that does not decode as one, such as
    // an HTML page, gives a message naming the status instead.
    if (result->status != 200) {
        WireError wireError;
        QString ignored;
        answer.error = wire::decode(answer.body, &wireError, &ignored)
                           ? wireError.message
                           : QStringLiteral("the server answered with HTTP status %1").arg(result->status);
    }
    return answer;
}

} // namespace

// Keeps the library's types out of the header. The client is null before the first opening and
// after a drop, while the timeouts stay and are applied to the next client made.
struct RemoteConnection::Private
{
    std::unique_ptr<httplib::Client> client;
    // Further connections for exchanges made together, opened when first needed.
    std::vector<std::unique_ptr<httplib::Client>> spares;
    int connectMs = DefaultConnectTimeoutMs;
    int readMs = DefaultReadTimeoutMs;
    // Replies of prefetched opens by their request body, and since when they are kept.
    QHash<QByteArray, QByteArray> prefetched;
    QElapsedTimer prefetchedSince;
    // Since the last exchange on the connection.
    QElapsedTimer idle;

    // Making a client does not connect yet; the library does that with the first request, so a
    // wrong host or port shows up in the probe of openAt.
    std::unique_ptr<httplib::Client> makeClient(const QString &host, int port, const QString &caFile,
                                                const QString &localAddress) const
    {
        std::unique_ptr<httplib::Client> made;
        // With a CA file the server is spoken to over TLS and must show a certificate that file
        // vouches for, for the host named.
        if (caFile.isEmpty()) {
            made = std::make_unique<httplib::Client>(host.toStdString(), port);
        } else {
            made = std::make_unique<httplib::Client>(
                QStringLiteral("https://%1:%2").arg(host).arg(port).toStdString());
            made->set_ca_cert_path(caFile.toStdString());
            made->enable_server_certificate_verification(true);
        }
        made->set_keep_alive(true);
        made->set_tcp_nodelay(true);
        if (!localAddress.isEmpty())
            made->set_interface(localAddress.toStdString());
        applyTimeouts(*made);
        return made;
    }
    // The read bound serves for writing as well.
    void applyTimeouts(httplib::Client &c) const
    {
        setTimeout(c, &httplib::Client::set_connection_timeout, connectMs);
        setTimeout(c, &httplib::Client::set_read_timeout, readMs);
        setTimeout(c, &httplib::Client::set_write_timeout, readMs);
    }
};

RemoteConnection::RemoteConnection(QObject *parent) : QObject(parent), d(std::make_unique<Private>()) {}

// Defined here because the unique_ptr can delete Private only where that type is complete.
RemoteConnection::~RemoteConnection() = default;

// The first matching line wins. Both sides of the first "=" are trimmed, so " Port = 8080" answers
// "port" with "8080", and a value may itself contain "=". Lines without a name are skipped. An
// absent and a blank parameter both give an empty string.
QString RemoteConnection::paramValue(const QString &name) const
{
    for (const QString &line : m_params) {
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

// Text that is no number and values outside 1 to 65535 give the default, so "abc", "0" and "70000"
// all end at 211.
int RemoteConnection::port() const
{
    bool ok = false;
    const int value = paramValue(QStringLiteral("port")).toInt(&ok);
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

// Open clients are bound to the host they were made for, so a different target closes them before
// the new values are taken. With the same target an open connection stays and merely sends the
// other session from then on. The before-connect hook is not copied.
void RemoteConnection::shareSessionOf(const RemoteConnection &other)
{
    if (m_params != other.m_params || m_movedTo != other.m_movedTo)
        close();
    m_params = other.m_params;
    m_connectionName = other.m_connectionName;
    m_sessionToken = other.m_sessionToken;
    m_serviceKey = other.m_serviceKey;
    m_standbyHost = other.m_standbyHost;
    m_movedTo = other.m_movedTo;
    setTimeouts(other.connectTimeoutMs(), other.readTimeoutMs());
}

// Values below 1 ms are raised to 1. While closed they are only stored, and makeClient applies
// them at the next opening.
void RemoteConnection::setTimeouts(int connectMs, int readMs)
{
    d->connectMs = qMax(1, connectMs);
    d->readMs = qMax(1, readMs);
    if (d->client)
        d->applyTimeouts(*d->client);
    for (const auto &spare : d->spares)
        d->applyTimeouts(*spare);
}

// A drop leaves m_serverHost as it was, so takeAnswer can still name the host that failed after
// dropping it.
QString RemoteConnection::serverHost() const
{
    return m_serverHost.isEmpty() ? hostName() : m_serverHost;
}

// Tries at most two hosts, the second only when the first gave no answer at all. An open
// connection returns at once without running the hook, and closing keeps the session token.
bool RemoteConnection::setConnected(bool connected)
{
    if (!connected) {
        close();
        return true;
    }
    if (m_connected)
        return true;
    // The hook may rewrite the parameters and the standby, so both are read only after it has run.
    if (beforeConnect)
        beforeConnect(*this);
    const QString chosen = hostName();
    const QString standby = m_standbyHost;
    const bool inSession = !m_sessionToken.isEmpty();
    if (!inSession || standby.isEmpty() || standby == chosen)
        m_movedTo.clear();
    // A session that moved carries on where it went; the chosen host is the one to go back to.
    const QString first = m_movedTo.isEmpty() ? chosen : m_movedTo;
    // With chosen host A and standby B, a session still at A tries A then B, and one that moved to
    // B tries B then A. Without a session only A is tried.
    const QString second = !inSession || standby.isEmpty() || standby == chosen ? QString()
                           : first == chosen                                    ? standby
                                                                                : chosen;
    QString problem;
    const int status = openAt(first, &problem);
    if (status == 200)
        return true;
    // A second openAt overwrites problem, and both the log line and the final error name the first
    // host's failure.
    const QString firstProblem = problem;
    // Only a server that does not answer is left; one that answers with a refusal has spoken.
    if (status == 0 && !second.isEmpty() && openAt(second, &problem) == 200) {
        // Returning to the chosen host ends the move, so m_movedTo becomes empty. m_movedFrom is
        // set after the probe and therefore first goes out with the next real call.
        m_movedTo = second == chosen ? QString() : second;
        m_movedFrom = first;
        qWarning("xumexam: the server at %s stopped answering (%s); the session carries on at %s",
                 qPrintable(first), qPrintable(firstProblem), qPrintable(second));
        // A directly connected slot runs here, inside whatever call opened the connection.
        emit moved(first, second);
        return true;
    }
    m_lastError =
        QStringLiteral("cannot connect to the server at %1:%2: %3").arg(first).arg(port()).arg(firstProblem);
    return false;
}

// Replaces any earlier client. Only a 200 sets m_connected; otherwise everything is dropped again,
// and the returned status tells setConnected whether the other host may be tried.
int RemoteConnection::openAt(const QString &host, QString *problem)
{
    m_serverHost = host;
    d->client = d->makeClient(host, port(), paramValue(QStringLiteral("CaFile")),
                              paramValue(QStringLiteral("LocalAddress")));
    d->spares.clear();
    // Reaching the server means one harmless call answered.
    const CallRequest probe{QLatin1String(statements::GetServerTimeMethod),
                            QCborArray{toCbor(QDateTime::currentDateTime())}};
    QByteArray reply;
    // Uses exchange because post would find m_connected still false and start another opening,
    // without end.
    const int status = exchange("/call", wire::encode(probe), &reply, problem);
    if (status != 200) {
        drop();
        return status;
    }
    m_connected = true;
    m_lastError.clear();
    return status;
}

void RemoteConnection::close()
{
    drop();
}

// Ends the transport, not the session: token and move are kept. The client is null afterwards, so
// setConnected has to succeed before anything is sent.
void RemoteConnection::drop()
{
    d->prefetched.clear();
    d->client.reset();
    d->spares.clear();
    m_connected = false;
}

// error may be null, replyBody may not; it is emptied when no answer came.
int RemoteConnection::post(const char *path, const QByteArray &body, QByteArray *replyBody, QString *error)
{
    QVector<Exchange> one{Exchange{path, body, 0, {}, {}}};
    postTogether(one, {});
    *replyBody = one.first().reply;
    if (error)
        *error = one.first().error;
    return one.first().status;
}

// Clears what an earlier batch left even if this one fails. Replies are matched to opens by
// position, so a differing count rejects the whole batch.
bool RemoteConnection::prefetch(const QVector<CommandRequest> &opens)
{
    d->prefetched.clear();
    QByteArray reply;
    QVector<QByteArray> replies;
    QString problem;
    if (opens.isEmpty() ||
        post("/openbatch", wire::encode(OpenBatchRequest{opens}), &reply, &problem) != 200 ||
        !wire::splitOpenBatchReply(reply, &replies, &problem) || replies.size() != opens.size())
        return false;
    // The key is the encoded single open, byte for byte the body a later "/open" must send to find
    // it. Equal opens share one key, and the last reply stays.
    for (int i = 0; i < opens.size(); ++i)
        d->prefetched.insert(wire::encode(opens[i]), replies[i]);
    d->prefetchedSince.start();
    return true;
}

int RemoteConnection::prefetchedCount() const
{
    return int(d->prefetched.size());
}

bool RemoteConnection::answerPrefetched(QVector<Exchange> &exchanges,
                                        const std::function<void(int, Exchange &)> &received)
{
    if (d->prefetched.isEmpty())
        return false;
    // The age counts from the arrival of the batch, not from the last use.
    if (d->prefetchedSince.hasExpired(qint64(PrefetchSeconds) * 1000)) {
        d->prefetched.clear();
        return false;
    }
    for (const Exchange &e : exchanges) {
        if (std::strcmp(e.path, "/open") != 0) {
            // Any other call may write what was read ahead.
            d->prefetched.clear();
            return false;
        }
        // One miss sends the whole group to the server. Nothing has been taken yet at this point,
        // so the kept replies remain for later opens.
        if (!d->prefetched.contains(e.body))
            return false;
    }
    // Taking removes the reply, so a later open with the same body goes to the server. Here
    // received runs on the calling thread, in list order.
    for (int i = 0; i < exchanges.size(); ++i) {
        Exchange &e = exchanges[i];
        e.reply = d->prefetched.take(e.body);
        e.status = 200;
        e.error.clear();
        if (received)
            received(i, e);
    }
    return true;
}

// Kept replies come before the idle check, because drop would discard them: an open 25 s after the
// batch is past the 20 s idle limit but within the 30 s for prefetched replies.
void RemoteConnection::postTogether(QVector<Exchange> &exchanges,
                                    const std::function<void(int, Exchange &)> &received)
{
    if (answerPrefetched(exchanges, received))
        return;
    // A server closes a connection idle for its keep-alive time (30 s by default); a request sent
    // just as it does finds no answer. A room waiting for its start would meet that together.
    if (m_connected && d->idle.isValid() && d->idle.hasExpired(IdleReopenMs))
        drop();
    // A failed send has dropped the connection, so setConnected opens anew, trying the same host
    // again before the other. The repeat happens once at most; if no host opens, the exchange
    // keeps its first error.
    bool unsent = false;
    exchangeAll(exchanges, received, &unsent);
    // The server went away between calls: the other one takes this call at once.
    if (maySendElsewhere(exchanges, unsent) && setConnected(true))
        exchangeAll(exchanges, received, &unsent);
}

// Repeating a group would resend requests that were answered and run received for them twice, so
// just a single exchange qualifies.
bool RemoteConnection::maySendElsewhere(const QVector<Exchange> &exchanges, bool unsent) const
{
    const QString &standby = m_standbyHost;
    return unsent && exchanges.size() == 1 && exchanges.first().status == 0 && !m_sessionToken.isEmpty() &&
           !standby.isEmpty() && standby != hostName();
}

// Blocks until all exchanges have ended. received may run on several threads at once and must
// guard whatever its calls share. The connection's own members change only after the threads are
// joined.
void RemoteConnection::exchangeAll(QVector<Exchange> &exchanges,
                                   const std::function<void(int, Exchange &)> &received, bool *unsent)
{
    *unsent = false;
    if (!m_connected && !setConnected(true)) {
        // unsent stays false here, since setConnected has already been through the hosts that may
        // be tried.
        for (Exchange &e : exchanges) {
            e.status = 0;
            e.error = m_lastError;
        }
        return;
    }
    // Built after the opening, which may just have moved the session and set m_movedFrom.
    const httplib::Headers headers = callHeaders(m_sessionToken, m_serviceKey, m_movedFrom);
    // Four exchanges need three spares, as the first uses the main client. Spares are kept for
    // later groups until a drop or a new opening.
    while (d->spares.size() + 1 < size_t(exchanges.size()))
        d->spares.push_back(d->makeClient(serverHost(), port(), paramValue(QStringLiteral("CaFile")),
                                          paramValue(QStringLiteral("LocalAddress"))));
    // Unshared before the threads touch their own entries, so none of them copies the list.
    exchanges.detach();
    // Full size from the start, so no thread's element moves while others write.
    std::vector<Answer> answers(size_t(exchanges.size()));
    const auto run = [&](int i) {
        httplib::Client &client = i == 0 ? *d->client : *d->spares[size_t(i - 1)];
        answers[size_t(i)] = transmit(client, headers, exchanges[i].path, exchanges[i].body);
        Exchange &e = exchanges[i];
        e.status = answers[size_t(i)].status;
        e.reply = answers[size_t(i)].body;
        e.error = answers[size_t(i)].error;
        if (received && e.status == 200)
            received(i, e);
    };
    std::vector<std::thread> others;
    for (int i = 1; i < exchanges.size(); ++i)
        others.emplace_back(run, i);
    // Runs on the calling thread after the others have started, so they overlap; a single exchange
    // starts no thread.
    if (!exchanges.isEmpty())
        run(0);
    for (std::thread &t : others)
        t.join();
    d->idle.start();
    bool answered = false;
    for (int i = 0; i < exchanges.size(); ++i) {
        answered = answered || exchanges[i].status != 0;
        *unsent = *unsent || answers[size_t(i)].unsent;
        takeAnswer(exchanges[i], answers[size_t(i)].token);
    }
    // Any answer, even a refusal, shows that the header arrived, so later calls omit it.
    if (answered)
        m_movedFrom.clear();
}

// A transport failure marks the connection dropped; a reply that opened a session gives its token.
void RemoteConnection::takeAnswer(Exchange &exchange, const QString &token)
{
    if (!token.isEmpty())
        m_sessionToken = token;
    // Any outcome but 429 clears the message; in a group the last exchange decides.
    m_retryLater = exchange.status == 429 ? exchange.error : QString();
    if (exchange.status != 0)
        return;
    // When several exchanges of a group fail, the first still finds the connection marked open and
    // sets m_lastError. The later ones get their own error text but leave that message alone.
    const bool first = m_connected;
    drop();
    exchange.error = QStringLiteral("the connection to the server at %1:%2 failed: %3")
                         .arg(serverHost())
                         .arg(port())
                         .arg(exchange.error);
    if (first)
        m_lastError = exchange.error;
}

// Needs an existing client and non-null pointers, and leaves marking the connection open or
// dropped to openAt.
int RemoteConnection::exchange(const char *path, const QByteArray &body, QByteArray *replyBody,
                               QString *error)
{
    const httplib::Headers headers = callHeaders(m_sessionToken, m_serviceKey, m_movedFrom);
    Answer answer = transmit(*d->client, headers, path, body);
    if (!answer.token.isEmpty())
        m_sessionToken = answer.token;
    *replyBody = answer.body;
    *error = answer.error;
    return answer.status;
}

} // namespace xumexam
