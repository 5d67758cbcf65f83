#pragma once

#include "WireMessages.h"

#include <memory>
#include <QCborValue>

namespace httplib {
class Client;
}

namespace xumexam::test {

// The reply of one call: HTTP status, and either the decoded reply or the wire error.
template <typename Reply> struct Answer
{
    int status = 0;
    Reply reply;
    WireError error;
    bool ok() const { return status == 200; }
};

// A small client of the wire for driving a real server in tests.
class WireTestClient
{
public:
    enum Standing
    {
        Service,     // sends the test servers' service key: any statement the providers run
        Workstation, // sends none, as the client program: only its sessions' statements
        ForgedKey    // sends the service key with its last character changed: as a workstation
    };

    explicit WireTestClient(int port, Standing standing = Service);
    ~WireTestClient();

    // The session the last login or identity check opened; sent with every later call.
    QString sessionToken() const { return m_session; }
    void setSessionToken(const QString &token) { m_session = token; }

    // Raw POST; status 0 when no answer came.
    int post(const char *path, const QByteArray &body, QByteArray *replyBody);

    Answer<OpenReply> open(const QString &provider, const QString &command,
                           const QVector<Param> &params = {});
    Answer<ExecuteReply> execute(const QString &provider, const QString &command,
                                 const QVector<Param> &params = {});
    Answer<ApplyReply> apply(const QString &provider, const QVector<Change> &changes, int maxErrors = 0);
    Answer<QCborValue> call(const QString &method, const QCborArray &args);
    // Several opens in one /openbatch call; the replies in their order.
    Answer<QVector<OpenReply>> openBatch(const QVector<CommandRequest> &opens);

    static Change insert(const QVariantMap &values);
    static Change modify(const QVariantMap &oldValues, const QVariantMap &newValues, qint64 rowId = -1);
    static Change remove(const QVariantMap &oldValues, qint64 rowId = -1);

private:
    template <typename Reply, typename Decode>
    Answer<Reply> exchange(const char *path, const QByteArray &body, Decode decode);

    std::unique_ptr<httplib::Client> m_client;
    Standing m_standing;
    QString m_session;
};

} // namespace xumexam::test
