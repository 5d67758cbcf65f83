/*
 * Plays a recorded script for many candidates straight against the server's own classes, without
 * the wire between. Each candidate gets a random moment in the window and a copy of the script
 * under a userid of its own. A few threads then take the candidates in order of their moments, and
 * each latency runs from that moment to the candidate's last call.
 */
#include "ScriptReplay.h"

#include "ChangeResolver.h"
#include "ClientVersion.h"
#include "Database.h"
#include "HandInFreeze.h"
#include "QueryRunner.h"
#include "ServerMethods.h"

#include <algorithm>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <thread>

namespace xumexam::bench {

ScriptReplay::Burst ScriptReplay::direct(Database &database, int candidates, int threads,
                                         double windowSeconds)
{
    QueryRunner queries(database);
    ChangeResolver resolver(database);
    ServerMethods methods(database, resolver, ServerClock(), ClientVersion);
    // The freeze of a hand-in, which the server's gate makes for the session's student.
    const auto frozen = [&](const CallRequest &call, const QString &userid) {
        qint64 exam = 0;
        HandInFreeze::Answers answers;
        QString problem;
        const QDateTime at = QDateTime::currentDateTime();
        // Arguments that cannot be read end it before a write begins, and a failed freeze is not
        // committed.
        return HandInFreeze::fromArguments(call.args, &exam, &answers) &&
               database.write(
                   [&](QSqlDatabase &db, QString *failure) {
                       return HandInFreeze::freeze(db, exam, userid, answers, at, failure)
                                  ? WriteOutcome::Commit
                                  : WriteOutcome::Failed;
                   },
                   &problem) == WriteOutcome::Commit;
    };
    const auto answered = [&](const ScriptCall &call, const QString &userid) {
        ServiceError error;
        switch (call.kind) {
        case ScriptCall::Open: {
            OpenReply reply;
            return queries.open(call.command, &reply, &error);
        }
        case ScriptCall::OpenBatch:
            // Stops at the first open that fails, so the rest of that batch is not run.
            return std::all_of(call.batch.cbegin(), call.batch.cend(), [&](const CommandRequest &open) {
                OpenReply reply;
                return queries.open(open, &reply, &error);
            });
        case ScriptCall::Execute: {
            ExecuteReply reply;
            return queries.execute(call.command, &reply, &error);
        }
        case ScriptCall::Apply: {
            ApplyReply reply;
            // An apply that runs but does not commit counts as failed.
            return resolver.apply(call.apply, &reply, &error) && reply.committed;
        }
        case ScriptCall::Call: {
            // Taken out of the general call because the freeze needs the student's userid, which
            // is passed in here.
            if (call.call.method == QLatin1String("TServerMethods1.HandIn"))
                return frozen(call.call, userid);
            QCborValue result;
            return methods.call(call.call, &result, &error);
        }
        }
        return false;
    };
    // The candidates' moments, and their calls made ready before the clock starts.
    std::vector<double> moments;
    std::vector<QVector<ScriptCall>> scripts;
    QStringList userids;
    for (int c = 0; c < candidates; ++c) {
        moments.push_back(QRandomGenerator::global()->generateDouble() * windowSeconds * 1000);
        // The number runs on from burst to burst, so a later one does not reuse a userid.
        userids << QString::number(m_nextUserid++);
        scripts.push_back(m_script.forUser(userids.last()));
    }
    // The shared counter hands out candidates by index, so sorting makes the earliest moment go
    // first.
    std::sort(moments.begin(), moments.end());
    Burst burst;
    // Sized beforehand so that each thread writes only its own candidate's element and needs no
    // lock.
    burst.latenciesMs.assign(size_t(candidates), 0);
    std::vector<double> done(size_t(candidates), 0);
    std::atomic<int> next{0}, failures{0};
    QElapsedTimer clock;
    clock.start();
    const auto nowMs = [&clock] { return double(clock.nsecsElapsed()) / 1e6; };
    std::vector<std::thread> running;
    for (int t = 0; t < std::min(threads, candidates); ++t) {
        running.emplace_back([&] {
            for (int c = next++; c < candidates; c = next++) {
                const double at = moments[size_t(c)];
                // Sleeps at most 100 ms at a time and then looks at the clock again: a wait of 250
                // ms takes about three sleeps.
                while (nowMs() < at)
                    QThread::usleep(quint64(std::min(100000.0, (at - nowMs()) * 1000) + 1));
                bool whole = true;
                // The call stands before whole, so the script plays on after a failure. failures
                // counts candidates, not calls.
                for (const ScriptCall &call : scripts[size_t(c)])
                    whole = answered(call, userids.at(c)) && whole;
                failures += !whole;
                done[size_t(c)] = nowMs();
                // Waiting for a free thread counts as well: due at 1000, taken at 1400 and done at
                // 1500 gives 500 ms.
                burst.latenciesMs[size_t(c)] = done[size_t(c)] - at;
            }
        });
    }
    for (std::thread &t : running)
        t.join();
    // Needs at least one candidate, since an empty list has no largest element.
    burst.lastDoneMs = *std::max_element(done.cbegin(), done.cend());
    burst.failures = failures;
    return burst;
}

} // namespace xumexam::bench
