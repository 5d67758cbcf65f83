#pragma once

#include "StatementScript.h"

#include <atomic>
#include <vector>

namespace xumexam {
class Database;
}

namespace xumexam::bench {

// One part of a recorded exam (the session's opening, the hand-in) played by many candidates
// within the same short window straight on the database, through the server's own statement
// handling: what the same burst costs without the wire, the client library or the session checks.
class ScriptReplay
{
public:
    struct Burst
    {
        std::vector<double> latenciesMs; // each candidate's, from its moment to its last call's end
        double lastDoneMs = 0;           // from the window's beginning to the last candidate's end
        int failures = 0;                // candidates with a call that failed
    };

    ScriptReplay(const StatementScript &script, int firstUserid) : m_script(script), m_nextUserid(firstUserid)
    {}

    // candidates at random moments within windowSeconds, taken by threads (the servers' workers).
    Burst direct(Database &database, int candidates, int threads, double windowSeconds);

private:
    const StatementScript &m_script;
    std::atomic<int> m_nextUserid;
};

} // namespace xumexam::bench
