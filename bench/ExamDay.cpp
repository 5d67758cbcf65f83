// The exam day of a campus as it happens: the candidates log in, consent and download the pictures
// over the minute before the start; every session opens within one second when the countdown
// ends; they answer with their backups; every paper is handed in within one second at time-up.
// A late room then logs in together. The two bursts are played again straight on the database.

#include "CampusSeed.h"
#include "CandidateExam.h"
#include "CandidateWorkstation.h"
#include "Database.h"
#include "DatabaseConfig.h"
#include "MonitorWatch.h"
#include "RecordingProxy.h"
#include "ScriptReplay.h"
#include "ServerUsage.h"
#include "ServiceKeyFile.h"
#include "StatementScript.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <sched.h>
#include <thread>
#include <vector>

using namespace xumexam;
using namespace xumexam::bench;

namespace {

// Plays a simulated exam day against running servers and prints latencies, row counts and server
// load. run() seeds the data, records one extra candidate's calls through a proxy, and then gives
// each candidate a thread whose moments for preparing, opening and handing in were drawn
// beforehand on one shared clock. A thread writes to its own Sitting alone, and the figures are
// worked out after all threads are joined. The late room comes next, then the rows are counted,
// and the recorded calls are replayed on the database last.
constexpr int kFirstUserid = 6000001;
// The exam office's monitor watches the exam, refreshing as its form does.
constexpr double kMonitorIntervalSeconds = 10;

// main() fills every field from the command line, so the defaults of the parser are the ones in
// force; those given here agree with them.
struct Options
{
    QStringList servers;
    DatabaseConfig database;
    int candidates = 200;
    double prepareSeconds = 60;
    double burstSeconds = 1;
    double answerSeconds = 30;
    int lateRoom = 200;
    int directThreads = 256;
    QVector<int> serverPids;
    QString folder;
    QString label;
    QString serviceKey;
    QString directCores; // "a-b": where the direct replay runs (the servers' cores); empty: anywhere
};

// The times of one candidate in milliseconds. A phase not reached keeps -1 and is left out of the
// percentiles, so a failure does not pass for a fast time.
struct Sitting
{
    double prepareMs = -1;    // -1: did not get through the login and consent
    double startMs = -1;      // -1: never got the paper
    // With time-up at 94000, an own moment of 94400 and the hand-in done at 94650, this is 650 and
    // handInMs is 250.
    double handInDoneMs = -1; // from time-up
    double handInMs = -1;     // from the candidate's own moment
    bool backupMissed = false;
    QString failure;
};

// Taken from nanoseconds to keep fractions of a millisecond, which elapsed() would cut off.
double nowMs(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// Sleeps until the moment given as milliseconds on clock.
void waitUntil(const QElapsedTimer &clock, double ms)
{
    // Sleeps in slices of about 100 ms at most and reads the clock again after each, so waking
    // early does no harm. The extra microsecond keeps a tiny remainder from becoming a sleep of
    // zero. A moment already past returns at once.
    while (nowMs(clock) < ms)
        QThread::usleep(quint64(qMin(100000.0, (ms - nowMs(clock)) * 1000) + 1));
}

// Takes a copy, so sorting leaves the caller's order alone. The index is p times the count, capped
// at the last value: of 200 values, 0.99 picks index 198 and 1 picks index 199, the maximum. No
// values give 0, so a printed 0 may also mean that nobody got that far.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// A moment drawn at random within seconds after fromMs.
double within(double fromMs, double seconds)
{
    // generateDouble() stays below 1, so the moment falls before the end of the span.
    return fromMs + QRandomGenerator::global()->generateDouble() * seconds * 1000;
}

// Workstation index of the run: its server, its folder and its own address. The addresses are
// distinct as a campus's workstations are, so the server's limits per address (connections,
// guesses: logins in flight count as misses until found right) see one workstation each.
CandidateSetup setupFor(const Options &options, int index)
{
    // Deals the workstations out in turn: with two servers, even indices go to the first and odd
    // ones to the second.
    const QStringList address = options.servers.at(index % options.servers.size()).split(QLatin1Char(':'));
    CandidateSetup setup{address.at(0), address.at(1).toInt(),
                         QDir(options.folder).filePath(QStringLiteral("ws%1").arg(index)), 60, 30};
    // The last part runs from 1 to 250 and then the third part moves on: index 249 ends in 0 and
    // 250, index 250 in 1 and 1. Two workstations of a run therefore share an address only if they
    // share an index.
    setup.localAddress = QStringLiteral("127.1.%1.%2").arg(index / 250).arg(index % 250 + 1);
    return setup;
}

// One candidate's answers spaced evenly over the answering time, the backups ticking each second.
void sit(CandidateExam &exam, const QElapsedTimer &clock, double answerUntilMs)
{
    const int actions = exam.itemCount() + CampusSeed::Blanks + CampusSeed::Essays;
    const double from = nowMs(clock);
    // The time left is divided by the number of answers, so a candidate who got the paper late
    // answers faster. If the end has already passed the step is 0 and all answers follow at once;
    // record() uses this.
    const double step = qMax(0.0, answerUntilMs - from) / actions;
    double lastTick = from;
    static const QStringList letters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                     QStringLiteral("D")};
    for (int a = 0; a < actions; ++a) {
        // Counted from the start and not from the last answer, so delays do not add up. With 20 s
        // left and 50 answers one falls due every 400 ms, the last at the very end.
        waitUntil(clock, from + step * (a + 1));
        // Looked at between answers only, so with steps longer than a second the ticks come as
        // seldom as the answers.
        if (nowMs(clock) - lastTick >= 1000) {
            exam.tick();
            lastTick = nowMs(clock);
        }
        // One counter runs through choices, blanks and essays in turn. Choices count from 0, the
        // others from 1: with 50 choices and 10 blanks, 50 is blank 1, 59 is blank 10 and 60 is
        // essay 1.
        if (a < exam.itemCount())
            exam.answerChoice(a, letters.at(QRandomGenerator::global()->bounded(4)));
        else if (a < exam.itemCount() + CampusSeed::Blanks)
            exam.answerBlank(a - exam.itemCount() + 1, QStringLiteral("答%1").arg(a - exam.itemCount() + 1));
        else
            exam.answerEssay(a - exam.itemCount() - CampusSeed::Blanks + 1,
                             QStringLiteral("心臟分為四個腔室，右心接收全身回流的血液並送往肺臟。"));
    }
}

// Rows of the exam in a table, counted on the database itself.
qint64 rowsOf(Database &database, const char *table, int examid)
{
    QSqlDatabase db;
    QString problem;
    // A failed connection or query gives -1, which can be told from an exam that has no rows.
    if (!database.connection(&db, &problem))
        return -1;
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"examid\" = ?").arg(QLatin1String(table)));
    query.addBindValue(examid);
    return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
}

// The calls of the session's opening and of the hand-in, from one candidate's exam through a
// recording proxy.
bool record(const Options &options, CampusSeed &seed, int examid, StatementScript *opening,
            StatementScript *handIn)
{
    const QStringList address = options.servers.first().split(QLatin1Char(':'));
    RecordingProxy proxy(address.at(0), address.at(1).toInt());
    // The id right after the last candidate's. This extra sitter leaves rows in the same exam,
    // which is why run() adds one when it checks the counts.
    const QString userid = QString::number(kFirstUserid + options.candidates);
    // Positions in the proxy's list of calls, noted between the steps of the exam so that the list
    // can be cut there.
    qsizetype opened = 0, started = 0, answered = 0;
    {
        CandidateSetup setup = setupFor(options, options.candidates);
        // The port of the proxy takes the place of the server's, so that the calls of this
        // candidate pass through it and are recorded.
        setup.port = proxy.port();
        setup.folder = QDir(options.folder).filePath(QStringLiteral("recorder"));
        CandidateExam exam(userid, seed.password(), setup);
        const auto failed = [&exam] {
            std::fprintf(stderr, "the recorded exam failed: %s\n", qPrintable(exam.failure()));
            return false;
        };
        if (!exam.prepare(examid))
            return failed();
        // The calls made so far belong to login and consent and go into neither script.
        started = proxy.calls().size();
        if (!exam.open())
            return failed();
        opened = proxy.calls().size();
        QElapsedTimer clock;
        clock.start();
        // An end of 0 has already passed, so all answers are given without waiting and the hand-in
        // carries a full paper.
        sit(exam, clock, 0);
        answered = proxy.calls().size();
        if (!exam.handIn())
            return failed();
    }
    const QVector<RecordedCall> calls = proxy.calls();
    QString error;
    // If the list held 40 calls after preparing, 52 after opening and 60 after answering, the
    // opening is calls 40 to 51 and the hand-in everything from 60 on. The calls made while
    // answering are in neither.
    if (!opening->load(calls.mid(started, opened - started), userid, &error) ||
        !handIn->load(calls.mid(answered), userid, &error)) {
        std::fprintf(stderr, "the recorded exam cannot be read: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// The late room: its candidates log in within the burst's second; each one's time to the menu.
std::vector<double> lateRoom(const Options &options, const QString &password, int firstUserid)
{
    // Built before the clock starts, so the set-up is not part of the login times. The workstation
    // index skips one place because the recorded candidate has the index right after the last
    // candidate.
    std::vector<std::unique_ptr<CandidateExam>> room;
    for (int i = 0; i < options.lateRoom; ++i)
        room.push_back(std::make_unique<CandidateExam>(QString::number(firstUserid + i), password,
                                                       setupFor(options, options.candidates + 1 + i)));
    // Set to its full length beforehand: each thread writes its own element, so no lock is needed.
    // A failed login leaves -1.
    std::vector<double> times(size_t(options.lateRoom), -1);
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> threads;
    for (int i = 0; i < options.lateRoom; ++i) {
        // The first moment lies 500 ms ahead, which leaves time to create the threads before the
        // logins begin.
        const double at = within(500, options.burstSeconds);
        // i and at are copied because they change or end with each turn of the loop; what is held
        // by reference outlives the joins.
        threads.emplace_back([&, i, at] {
            waitUntil(clock, at);
            if (room[size_t(i)]->logIn())
                times[size_t(i)] = nowMs(clock) - at;
        });
    }
    for (std::thread &t : threads)
        t.join();
    return times;
}

int run(const Options &options)
{
    const QStringList first = options.servers.first().split(QLatin1Char(':'));
    CampusSeed seed(first.at(0), first.at(1).toInt(), options.serviceKey);
    QString error;
    // The exam id follows the number of candidates, 810200 for 200, so runs of different sizes on
    // one database count different exams.
    const int examid = 810000 + options.candidates;
    // With 200 candidates the ids are 6000001 to 6000200 for them, 6000201 for the recorded one
    // and from 6000202 for the late room.
    const int firstLate = kFirstUserid + options.candidates + 1;
    CampusExam campusExam;
    if (!seed.seedStudents(kFirstUserid, options.candidates + 1 + options.lateRoom, &error) ||
        !seed.seedExam(examid, QDateTime::currentDateTime().addSecs(-60), &campusExam, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    StatementScript opening, handIn;
    // Recorded before the processor time is first read, so this extra exam is not in the server's
    // figures.
    if (!record(options, seed, examid, &opening, &handIn))
        return 1;
    MonitorWatch monitor(first.at(0), first.at(1).toInt());
    if (!monitor.logInAsOffice(seed, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    std::vector<std::unique_ptr<CandidateExam>> candidates;
    for (int i = 0; i < options.candidates; ++i)
        candidates.push_back(std::make_unique<CandidateExam>(QString::number(kFirstUserid + i),
                                                             seed.password(), setupFor(options, i)));
    // Sized once and not changed afterwards, since the threads hold references to its elements.
    std::vector<Sitting> sittings(size_t(options.candidates));
    const ServerUsage usage(options.serverPids);
    // Processor time is taken as a difference between two readings, so what the servers spent on
    // seeding and recording drops out.
    const double cpuBefore = usage.cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    monitor.start(examid, kMonitorIntervalSeconds);
    // The countdown ends a little after the last consent could have come.
    const double startAt = 1000 + options.prepareSeconds * 1000 + 2000;
    // With the default seconds the start is at 1000 + 60000 + 2000 = 63000 ms and time-up at 63000
    // + 1000 + 30000 = 94000 ms.
    const double timeUp = startAt + options.burstSeconds * 1000 + options.answerSeconds * 1000;
    std::vector<std::thread> threads;
    for (int i = 0; i < options.candidates; ++i) {
        // All three moments are drawn before the thread starts and do not depend on how the
        // earlier phases went, so a slow server does not spread out the later bursts.
        const double prepareAt = within(1000, options.prepareSeconds);
        const double openAt = within(startAt, options.burstSeconds);
        const double handInAt = within(timeUp, options.burstSeconds);
        threads.emplace_back([&, i, prepareAt, openAt, handInAt] {
            CandidateExam &exam = *candidates[size_t(i)];
            Sitting &sitting = sittings[size_t(i)];
            waitUntil(clock, prepareAt);
            // A failure ends this candidate's day: the later times stay -1, and the missing
            // hand-in counts as an error.
            if (!exam.prepare(examid)) {
                sitting.failure = exam.failure();
                return;
            }
            sitting.prepareMs = nowMs(clock) - prepareAt;
            waitUntil(clock, openAt);
            if (!exam.open()) {
                sitting.failure = exam.failure();
                return;
            }
            // Measured from the planned moment and not from the call, so a candidate still busy
            // preparing at that time has the delay counted in.
            sitting.startMs = nowMs(clock) - openAt;
            // Answering ends half a second before time-up, ahead of the earliest hand-in moment.
            sit(exam, clock, timeUp - 500);
            waitUntil(clock, handInAt);
            if (exam.handIn())
                sitting.handInDoneMs = nowMs(clock) - timeUp, sitting.handInMs = nowMs(clock) - handInAt;
            else
                sitting.failure = exam.failure();
            // Noted whether or not the hand-in succeeded.
            sitting.backupMissed = exam.backupMissed();
        });
    }
    // After the joins no thread writes to sittings any more, so they can be read without a lock.
    for (std::thread &t : threads)
        t.join();
    monitor.stop();
    // Covers the whole day with its quiet minutes, so the cores printed are an average and not the
    // load of the bursts: 47 s of processor time over 94 s give 0.50.
    const double wallSeconds = nowMs(clock) / 1000;
    const double cpu = usage.cpuSeconds() - cpuBefore;
    const double peak = usage.peakMiB();
    // Its cost alone: the same refresh again with every candidate's rows in place and no one else.
    const MonitorWatch::Figures watched = monitor.figures();
    // Runs 20 refreshes after the candidates are done. The figures of the watch were taken before,
    // so these do not enter them.
    const double monitorMs = monitor.serverMsPerRefresh(examid, 20, usage);
    // Starts after the processor and memory figures were read, so the late logins are not part of
    // them.
    const std::vector<double> late = lateRoom(options, seed.password(), firstLate);

    std::vector<double> prepares, starts, handIns, ownHandIns, lateLogins;
    QMap<QString, int> failures;
    int backupsMissed = 0;
    for (const Sitting &s : sittings) {
        backupsMissed += s.backupMissed;
        if (s.prepareMs >= 0)
            prepares.push_back(s.prepareMs);
        if (s.startMs >= 0)
            starts.push_back(s.startMs);
        if (s.handInDoneMs >= 0) {
            handIns.push_back(s.handInDoneMs);
            ownHandIns.push_back(s.handInMs);
        }
        // Counted by the first 120 characters, so that messages alike up to there become one line
        // with a number.
        if (!s.failure.isEmpty())
            ++failures[s.failure.left(120)];
    }
    for (double t : late) {
        if (t >= 0)
            lateLogins.push_back(t);
    }
    Database database(options.database);
    // The recorded candidate handed in too, so 200 candidates make 201 sitters, and the lost count
    // below adds the same one. A failed count of -1 makes that figure larger and so does not hide.
    const qint64 sitters = options.candidates + 1;
    const qint64 scores = rowsOf(database, "examscore", examid);
    const qint64 checks = rowsOf(database, "examcheck", examid);
    const qint64 entries = rowsOf(database, "examlog", examid);
    // Every hand-in reported as done must have left its rows.
    const qint64 lost = std::max<qint64>(0, qint64(handIns.size()) + 1 - scores) +
                        std::max<qint64>(0, (qint64(handIns.size()) + 1) * CampusSeed::Items - checks);
    // Candidates without a finished hand-in plus late logins that failed: 198 of 200 handed in and
    // 3 late failures give 2 + 3 = 5.
    const int errors = options.candidates - int(handIns.size()) + int(late.size() - lateLogins.size());
    std::printf(
        "%s N=%d: before the start (login, consent, pictures) p50 %.0f ms p99 %.0f ms; start burst p50 "
        "%.0f ms p95 %.0f ms p99 %.0f ms max %.0f ms; every hand-in committed %.2f s after time-up "
        "(each p99 %.0f ms from its own moment); errors %d (last backups unsent %d); rows: entries %lld, "
        "scores %lld, checks %lld of %lld "
        "sitters, lost %lld; server cpu %.1f s (%.2f cores), peak %.0f MiB\n",
        qPrintable(options.label), options.candidates, percentile(prepares, 0.5), percentile(prepares, 0.99),
        percentile(starts, 0.5), percentile(starts, 0.95), percentile(starts, 0.99), percentile(starts, 1),
        percentile(handIns, 1) / 1000, percentile(ownHandIns, 0.99), errors, backupsMissed,
        qlonglong(entries), qlonglong(scores), qlonglong(checks), qlonglong(sitters), qlonglong(lost), cpu,
        cpu / wallSeconds, peak);
    std::printf("%s N=%d: late room of %d logging in within %.0f s: p50 %.0f ms p99 %.0f ms max %.0f ms\n",
                qPrintable(options.label), options.candidates, options.lateRoom, options.burstSeconds,
                percentile(lateLogins, 0.5), percentile(lateLogins, 0.99), percentile(lateLogins, 1));
    for (auto it = failures.cbegin(); it != failures.cend(); ++it)
        std::printf("  %d x %s\n", it.value(), qPrintable(it.key()));
    std::printf(
        "%s N=%d: monitor every %.0f s beside the candidates: %d refreshes of %d rows, p50 %.0f ms max "
        "%.0f ms, %d failed; afterwards alone: server cpu %.1f ms per refresh\n",
        qPrintable(options.label), options.candidates, kMonitorIntervalSeconds, watched.refreshes,
        watched.rows, watched.p50Ms, watched.maxMs, watched.failures, monitorMs);
    // Sends out the figures so far before the replay, which may take a while.
    std::fflush(stdout);

    // The same bursts straight on the database: the session's opening and the hand-in, on the
    // cores the servers had.
    if (!options.directCores.isEmpty()) {
        // Both ends are included, so "0-3" gives four cores; a single number is first and last at
        // once and gives one.
        const QStringList range = options.directCores.split(QLatin1Char('-'));
        cpu_set_t cores;
        CPU_ZERO(&cores);
        for (int c = range.first().toInt(); c <= range.last().toInt(); ++c)
            CPU_SET(c, &cores);
        // Applies to the calling thread, and threads it creates later inherit it. It is set this
        // late so that the simulated candidates were not bound to these cores.
        sched_setaffinity(0, sizeof cores, &cores);
    }
    ScriptReplay openingReplay(opening, 70000000), handInReplay(handIn, 80000000);
    // The same number of openings over the same span as in the burst through the servers, so that
    // the two can be compared.
    const ScriptReplay::Burst directStart =
        openingReplay.direct(database, options.candidates, options.directThreads, options.burstSeconds);
    const ScriptReplay::Burst directHandIn =
        handInReplay.direct(database, options.candidates, options.directThreads, options.burstSeconds);
    // The ratios below divide by this value but by no less than 1, so an empty or very fast replay
    // cannot cause a division by zero. For example, 300 ms through the servers against 120 ms here
    // give 2.50.
    const double directStartP99 = percentile(directStart.latenciesMs, 0.99);
    std::printf("%s N=%d: straight on the database: opening of %d calls p99 %.0f ms (%d failed), hand-in of "
                "%d calls all done %.2f s (%d failed); start burst ratio %.2f\n",
                qPrintable(options.label), options.candidates, opening.size(), directStartP99,
                directStart.failures, handIn.size(), directHandIn.lastDoneMs / 1000, directHandIn.failures,
                percentile(starts, 0.99) / qMax(1.0, directStartP99));
    // The columns have no names and are known by their position, so changing their order changes
    // the meaning for whoever reads the line.
    std::printf("RESULT %s %d %.0f %.0f %.0f %.0f %.2f %d %lld %.0f %.0f %.2f %.0f %.0f %.2f %.2f %.0f\n",
                qPrintable(options.label), options.candidates, percentile(starts, 0.5),
                percentile(starts, 0.95), percentile(starts, 0.99), percentile(starts, 1),
                percentile(handIns, 1) / 1000, errors, qlonglong(lost), percentile(prepares, 0.99),
                percentile(lateLogins, 0.99), cpu / wallSeconds, peak, directStartP99,
                directHandIn.lastDoneMs / 1000, percentile(starts, 0.99) / qMax(1.0, directStartP99),
                percentile(ownHandIns, 0.99));
    // Errors and lost rows are reported in the figures and do not change the exit code.
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("An exam day of simulated candidates against xumexam-server"));
    parser.addHelpOption();
    parser.addOptions({
        {"servers", "host:port of each server, comma-separated.", "list"},
        {"database", "The servers' database, for the direct figures and the row counts.", "location"},
        {"candidates", "Candidates sitting the exam together.", "n", "200"},
        {"prepare-seconds", "Seconds before the start over which they log in and consent.", "seconds", "60"},
        {"burst-seconds", "Seconds within which every session opens, and every paper is handed in.",
         "seconds", "1"},
        {"answer-seconds", "Seconds of answering between the start and time-up.", "seconds", "30"},
        {"late-room", "Candidates of the late room logging in together.", "n", "200"},
        {"direct-threads", "Threads of the direct replay (the servers' workers).", "n", "256"},
        {"direct-cores", "Cores of the direct replay, as a-b (the servers' cores).", "range"},
        {"server-pids", "Process ids of the servers, comma-separated.", "list"},
        {"folder", "An empty folder for the workstations' files.", "path"},
        {"label", "What the figures are of.", "text"},
        {"service-key-file", "The servers' service key file, for the seeding.", "file"},
    });
    parser.process(app);
    Options options;
    // Empty parts are dropped, so a trailing comma does not add a server without an address.
    options.servers = parser.value("servers").split(QLatin1Char(','), Qt::SkipEmptyParts);
    options.candidates = parser.value("candidates").toInt();
    options.prepareSeconds = parser.value("prepare-seconds").toDouble();
    options.burstSeconds = parser.value("burst-seconds").toDouble();
    options.answerSeconds = parser.value("answer-seconds").toDouble();
    options.lateRoom = parser.value("late-room").toInt();
    options.directThreads = parser.value("direct-threads").toInt();
    for (const QString &pid : parser.value("server-pids").split(QLatin1Char(','), Qt::SkipEmptyParts))
        options.serverPids << pid.toInt();
    options.folder = parser.value("folder");
    options.directCores = parser.value("direct-cores");
    options.label = parser.value("label");
    QString error;
    // Text that is no number becomes 0 candidates and is refused too. The tests run from left to
    // right, so error stays empty when one of the plain options is what is missing.
    if (options.servers.isEmpty() || options.candidates < 1 || options.folder.isEmpty() ||
        !DatabaseConfig::parse(parser.value("database"), &options.database, &error) ||
        !ServiceKeyFile::read(parser.value("service-key-file"), &options.serviceKey, &error)) {
        std::fprintf(stderr,
                     "xumexam-examday: --servers, --database, --candidates, --folder and --service-key-file "
                     "are needed %s\n",
                     qPrintable(error));
        return 2;
    }
    // The data module's own start-up reads the program's settings and workstation once.
    const QStringList first = options.servers.first().split(QLatin1Char(':'));
    // A folder of its own, apart from those of the workstations and the recorded candidate.
    CandidateSetup programSetup{first.at(0), first.at(1).toInt(), QDir(options.folder).filePath("program"),
                                60, 30};
    CandidateExam::installProgramDefaults(programSetup);
    return run(options);
}
