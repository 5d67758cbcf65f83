/*
 * Sends CBOR requests to a server on loopback and decodes the answers. Each typed call encodes its
 * request and hands it to exchange() with a decoder; exchange() goes through post() and sorts the
 * result into reply or error. post() adds the key header that the standing calls for and carries
 * the session, so the calls of one client depend on those before them. A status of 0 means that no
 * answer came, -1 that a 200 answer did not decode, and other values are the server's own.
 */
#include "WireTestClient.h"

#include "TestServer.h"

#include <httplib.h>

namespace xumexam::test {

WireTestClient::WireTestClient(int port, Standing standing)
    : m_client(std::make_unique<httplib::Client>("127.0.0.1", port)), m_standing(standing)
{
    m_client->set_connection_timeout(5, 0);
    m_client->set_read_timeout(30, 0);
    m_client->set_keep_alive(true);
    // Small requests go out at once instead of waiting to be merged with later data.
    m_client->set_tcp_nodelay(true);
}

// Defined here because the header only forward-declares httplib::Client, and unique_ptr needs the
// complete type to delete it.
WireTestClient::~WireTestClient() = default;

int WireTestClient::post(const char *path, const QByteArray &body, QByteArray *replyBody)
{
    httplib::Headers headers;
    if (m_standing == Service) {
        headers.emplace("X-Xumexam-Service-Key", TestServer::ServiceKey);
    } else if (m_standing == ForgedKey) {
        std::string forged = TestServer::ServiceKey;
        // Changing just the last character keeps the length: a final 4 becomes 0, and a final 0
        // becomes 1. The result therefore always differs from the real key.
        forged.back() = forged.back() == '0' ? '1' : '0';
        headers.emplace("X-Xumexam-Service-Key", forged);
    }
    if (!m_session.isEmpty())
        headers.emplace("X-Xumexam-Session", m_session.toStdString());
    auto result = m_client->Post(path, headers, body.constData(), size_t(body.size()), "application/cbor");
    // Without an answer, replyBody and the stored session stay as they were.
    if (!result)
        return 0;
    // A token is taken from an answer of any status and replaces the one before; an answer without
    // the header keeps the old one.
    if (result->has_header("X-Xumexam-Session"))
        m_session = QString::fromStdString(result->get_header_value("X-Xumexam-Session"));
    *replyBody = QByteArray::fromStdString(result->body);
    return result->status;
}

// The template can be defined here because it is private and the calls that use it are in this
// file.
template <typename Reply, typename Decode>
Answer<Reply> WireTestClient::exchange(const char *path, const QByteArray &body, Decode decode)
{
    Answer<Reply> answer;
    QByteArray replyBody;
    answer.status = post(path, body, &replyBody);
    QString problem;
    if (answer.status == 200) {
        if (!decode(replyBody, &answer.reply, &problem)) {
            // Overwriting the 200 makes ok() false, so a test cannot take a half-decoded reply for
            // a good one; the decoder's complaint goes into the error message.
            answer.status = -1;
            answer.error.message = problem;
        }
    } else if (answer.status != 0) {
        // The result of this decoding is ignored: the server's status stands even when the body is
        // not a wire error.
        wire::decode(replyBody, &answer.error, &problem);
    }
    return answer;
}

Answer<OpenReply> WireTestClient::open(const QString &provider, const QString &command,
                                       const QVector<Param> &params)
{
    return exchange<OpenReply>(
        "/open", wire::encode(CommandRequest{provider, command, params}),
        [](const QByteArray &b, OpenReply *r, QString *e) { return wire::decode(b, r, e); });
}

Answer<ExecuteReply> WireTestClient::execute(const QString &provider, const QString &command,
                                             const QVector<Param> &params)
{
    return exchange<ExecuteReply>(
        "/execute", wire::encode(CommandRequest{provider, command, params}),
        [](const QByteArray &b, ExecuteReply *r, QString *e) { return wire::decode(b, r, e); });
}

Answer<ApplyReply> WireTestClient::apply(const QString &provider, const QVector<Change> &changes,
                                         int maxErrors)
{
    return exchange<ApplyReply>(
        "/apply", wire::encode(ApplyRequest{provider, QString(), maxErrors, changes}),
        [](const QByteArray &b, ApplyReply *r, QString *e) { return wire::decode(b, r, e); });
}

Answer<QCborValue> WireTestClient::call(const QString &method, const QCborArray &args)
{
    return exchange<QCborValue>(
        "/call", wire::encode(CallRequest{method, args}),
        [](const QByteArray &b, QCborValue *r, QString *e) { return wire::decodeCallResult(b, r, e); });
}

Answer<QVector<OpenReply>> WireTestClient::openBatch(const QVector<CommandRequest> &opens)
{
    return exchange<QVector<OpenReply>>("/openbatch", wire::encode(OpenBatchRequest{opens}),
                                        [](const QByteArray &b, QVector<OpenReply> *r, QString *e) {
                                            // The batch is decoded in two steps, first split into
                                            // the single replies, then each decoded as an /open
                                            // reply. One bad reply fails the whole answer with -1,
                                            // though those decoded before it stay in the list.
                                            QVector<QByteArray> replies;
                                            if (!wire::splitOpenBatchReply(b, &replies, e))
                                                return false;
                                            for (const QByteArray &reply : replies) {
                                                OpenReply one;
                                                if (!wire::decode(reply, &one, e))
                                                    return false;
                                                *r << one;
                                            }
                                            return true;
                                        });
}

Change WireTestClient::insert(const QVariantMap &values)
{
    // An insert has no old values, and its row id is -1, the same as the default of modify() and
    // remove().
    return Change{ChangeKind::Insert, -1, {}, values};
}

Change WireTestClient::modify(const QVariantMap &oldValues, const QVariantMap &newValues, qint64 rowId)
{
    return Change{ChangeKind::Modify, rowId, oldValues, newValues};
}

Change WireTestClient::remove(const QVariantMap &oldValues, qint64 rowId)
{
    // The old values identify what is deleted; there are no new ones.
    return Change{ChangeKind::Delete, rowId, oldValues, {}};
}

} // namespace xumexam::test
