#include "ScriptReplay.h"

#include "ApiService.h"
#include "ChangeResolver.h"
#include "ClientVersion.h"
#include "Database.h"
#include "QueryRunner.h"
#include "ServerMethods.h"

#include <httplib.h>
#include <memory>
#include <QElapsedTimer>
#include <thread>
#include <vector>

namespace xumexam::bench {

template <typename Run> ScriptReplay::Rate ScriptReplay::play(int threads, double seconds, Run run)
{
    std::atomic<qint64> calls{0}, exams{0};
    std::atomic<int> failures{0};
    QElapsedTimer wall;
    wall.start();
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            auto runner = run(t);
            while (wall.elapsed() < qint64(seconds * 1000)) {
                const QVector<ScriptCall> script = m_script.forUser(QString::number(m_nextUserid++));
                bool whole = true;
                for (const ScriptCall &call : script) {
                    if (runner(call))
                        ++calls;
                    else
                        whole = false;
                }
                whole ? ++exams : ++failures;
            }
        });
    }
    for (std::thread &t : running)
        t.join();
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    return Rate{double(calls) / elapsed, double(exams) / elapsed, failures};
}

ScriptReplay::Rate ScriptReplay::overWire(const QStringList &servers, int candidates, double seconds)
{
    return play(candidates, seconds, [&servers, key = m_serviceKey.toStdString()](int t) {
        const QStringList address = servers.at(t % servers.size()).split(QLatin1Char(':'));
        auto client = std::make_shared<httplib::Client>(address.at(0).toStdString(), address.at(1).toInt());
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        client->set_read_timeout(60, 0);
        client->set_default_headers({{ServiceKeyHeader, key}});
        return [client](const ScriptCall &call) {
            const QByteArray body = call.body();
            const auto answer =
                client->Post(call.path(), body.constData(), size_t(body.size()), "application/cbor");
            return answer && answer->status == 200;
        };
    });
}

ScriptReplay::Rate ScriptReplay::direct(Database &database, int threads, double seconds)
{
    QueryRunner queries(database);
    ChangeResolver resolver(database);
    ServerMethods methods(database, resolver, ServerClock(), ClientVersion);
    return play(threads, seconds, [&](int) {
        return [&](const ScriptCall &call) {
            ServiceError error;
            switch (call.kind) {
            case ScriptCall::Open: {
                OpenReply reply;
                return queries.open(call.command, &reply, &error);
            }
            case ScriptCall::Execute: {
                ExecuteReply reply;
                return queries.execute(call.command, &reply, &error);
            }
            case ScriptCall::Apply: {
                ApplyReply reply;
                return resolver.apply(call.apply, &reply, &error) && reply.committed;
            }
            case ScriptCall::Call: {
                QCborValue result;
                return methods.call(call.call, &result, &error);
            }
            }
            return false;
        };
    });
}

} // namespace xumexam::bench
