#pragma once

#include "WireMessages.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QStringList>
#include <QVector>

namespace xumexam {

// The client's connection to xumexam-server. Its parameters are "Name=Value" lines in the
// order they were set; "HostName" and "port" say where the server is, and "CaFile", when given,
// that it speaks TLS with a certificate that file's authorities signed, and "LocalAddress" the
// workstation's own address to connect from (one network of several). The before-connect hook
// runs before every opening, so re-opening after a drop repeats the server choice.
// The standby host names the other server of the installation: a connection whose server stops
// answering during a session (the servers share the database, so the session holds on either)
// opens on that one instead and stays there until the session ends or that one fails too.
// Outside a session only the chosen host is used.
class RemoteConnection : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultPort = 211;
    static constexpr int DefaultConnectTimeoutMs = 5000;
    static constexpr int DefaultReadTimeoutMs = 30000;
    // A connection idle this long is opened anew before the next exchange, ahead of the server's
    // closing of idle connections.
    static constexpr int IdleReopenMs = 20000;

    explicit RemoteConnection(QObject *parent = nullptr);
    ~RemoteConnection() override;

    // The name the system gives the connection ("DataSnapCONNECTION"), for messages.
    QString connectionName() const { return m_connectionName; }
    void setConnectionName(const QString &name) { m_connectionName = name; }

    QStringList &params() { return m_params; }
    const QStringList &params() const { return m_params; }
    QString paramValue(const QString &name) const; // name without regard to case
    QString hostName() const;                      // "localhost" when not set
    int port() const;                              // DefaultPort when not set
    // The host the connection talks to: hostName(), or the standby the session moved to.
    QString serverHost() const;
    // Set by the before-connect hook with the rest of the server choice; empty: none.
    void setStandbyHost(const QString &host) { m_standbyHost = host; }
    QString standbyHost() const { return m_standbyHost; }

    std::function<void(RemoteConnection &)> beforeConnect;

    // Opens when closed; false with lastError() when the server cannot be reached in time.
    bool setConnected(bool connected);
    bool isConnected() const { return m_connected; }
    void close();
    QString lastError() const { return m_lastError; }
    // What the server said when it last asked to be tried again later (HTTP 429: too many
    // guesses of a password, or connections); empty when the last exchange was not refused so.
    QString retryLaterMessage() const { return m_retryLater; }
    // Bounds on every exchange, in milliseconds.
    void setTimeouts(int connectMs, int readMs);
    int connectTimeoutMs() const;
    int readTimeoutMs() const;

    // One exchange with the server; opens the connection first when it is closed. A transport
    // failure marks the connection dropped. Returns the HTTP status (0 when no answer came) and
    // fills replyBody; for any status but 200, error gets the message the server or transport gave.
    int post(const char *path, const QByteArray &body, QByteArray *replyBody, QString *error);

    // Several exchanges at once, each on a connection of its own (the first on this one's), so
    // large results are read side by side. received runs for each answer on the thread that got
    // it, as soon as it came; status, reply and error are those post gives.
    struct Exchange
    {
        const char *path = nullptr;
        QByteArray body;
        int status = 0;
        QByteArray reply;
        QString error;
    };
    void postTogether(QVector<Exchange> &exchanges, const std::function<void(int, Exchange &)> &received);

    // Several opens the caller is about to make, sent to the server in one /openbatch call. Each
    // reply is kept until the same open (the same provider, statement and parameters) is posted,
    // which it then answers without a round trip, once. A write, a drop or PrefetchSeconds end the
    // replies kept. False when the batch did not go through; the opens then go one by one.
    bool prefetch(const QVector<CommandRequest> &opens);
    static constexpr int PrefetchSeconds = 30;
    // The prefetched replies not yet taken.
    int prefetchedCount() const;

    // The server session this connection's calls belong to: given by the reply that opened it
    // (the login), sent with every later call, kept across re-openings, forgotten at its end.
    QString sessionToken() const { return m_sessionToken; }
    void forgetSession()
    {
        m_sessionToken.clear();
        m_movedTo.clear();
        m_movedFrom.clear();
    }
    // Where other connects (the server its session moved to included), its bounds and its session
    // (or service key): a second connection that may run beside it on another thread.
    void shareSessionOf(const RemoteConnection &other);
    // The server's service key, for the tools that seed or measure a server through the client's
    // data access; under it the server runs any statement its providers take. Workstations have none.
    void setServiceKey(const QString &key) { m_serviceKey = key; }

signals:
    // The session left a server that stopped answering for the other one.
    void moved(const QString &fromHost, const QString &toHost);

private:
    // The probe's HTTP status at host (0: no answer); connected on 200.
    int openAt(const QString &host, QString *problem);
    // Whether a failed single exchange can go to the other server at once: nothing of it reached
    // a server, and the session has somewhere to move.
    bool maySendElsewhere(const QVector<Exchange> &exchanges, bool unsent) const;
    void exchangeAll(QVector<Exchange> &exchanges, const std::function<void(int, Exchange &)> &received,
                     bool *unsent);
    int exchange(const char *path, const QByteArray &body, QByteArray *replyBody, QString *error);
    // Answers exchanges that are all prefetched opens from what was kept; false when one is not.
    bool answerPrefetched(QVector<Exchange> &exchanges, const std::function<void(int, Exchange &)> &received);
    void takeAnswer(Exchange &exchange, const QString &token);
    void drop();

    struct Private;
    std::unique_ptr<Private> d;
    QString m_connectionName;
    QStringList m_params;
    bool m_connected = false;
    QString m_lastError;
    QString m_retryLater;
    QString m_sessionToken;
    QString m_serviceKey;
    QString m_standbyHost;
    QString m_serverHost; // the host of the open connection
    QString m_movedTo;    // the standby this session moved to; empty: none
    QString m_movedFrom;  // told to the server on the calls after a move, until one is answered
};

} // namespace xumexam
