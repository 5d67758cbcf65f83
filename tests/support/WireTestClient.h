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
    explicit WireTestClient(int port);
    ~WireTestClient();

    // Raw POST; status 0 when no answer came.
    int post(const char *path, const QByteArray &body, QByteArray *replyBody);

    Answer<OpenReply> open(const QString &provider, const QString &command,
                           const QVector<Param> &params = {});
    Answer<ExecuteReply> execute(const QString &provider, const QString &command,
                                 const QVector<Param> &params = {});
    Answer<ApplyReply> apply(const QString &provider, const QVector<Change> &changes, int maxErrors = 0);
    Answer<QCborValue> call(const QString &method, const QCborArray &args);

    static Change insert(const QVariantMap &values);
    static Change modify(const QVariantMap &oldValues, const QVariantMap &newValues, qint64 rowId = -1);
    static Change remove(const QVariantMap &oldValues, qint64 rowId = -1);

private:
    template <typename Reply, typename Decode>
    Answer<Reply> exchange(const char *path, const QByteArray &body, Decode decode);

    std::unique_ptr<httplib::Client> m_client;
};

} // namespace xumexam::test
