#pragma once

#include "StatementScript.h"

#include <atomic>
#include <QStringList>

namespace xumexam {
class Database;
}

namespace xumexam::bench {

// A recorded exam played as fast as it goes by many candidates at once: over the wire against
// the servers, or straight on the database through the server's own statement handling, so the
// two rates tell what the wire and the client library cost. Over the wire the calls carry the
// service key, as the direct replay passes no session checks either.
class ScriptReplay
{
public:
    struct Rate
    {
        double callsPerSecond = 0;
        double examsPerSecond = 0;
        int failures = 0;
    };

    // servers: "host:port" entries, taken in turn by the candidates.
    ScriptReplay(const StatementScript &script, int firstUserid, QString serviceKey)
        : m_script(script), m_nextUserid(firstUserid), m_serviceKey(std::move(serviceKey))
    {}

    Rate overWire(const QStringList &servers, int candidates, double seconds);
    Rate direct(Database &database, int threads, double seconds);

private:
    const StatementScript &m_script;
    std::atomic<int> m_nextUserid;
    QString m_serviceKey;
};

} // namespace xumexam::bench
