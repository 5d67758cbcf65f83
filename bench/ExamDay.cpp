// The exam day of a campus: N candidates log in within a few seconds, take the paper through the
// client's own use cases, back their answers up while they work and all hand in at the same
// moment. Then one recorded exam is played flat out over the wire and straight on the database.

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
#include <thread>
#include <vector>

using namespace xumexam;
using namespace xumexam::bench;

namespace {

constexpr int kFirstUserid = 6000001;
// The exam office's monitor watches the exam, refreshing as its form does.
constexpr double kMonitorIntervalSeconds = 10;

struct Options
{
    QStringList servers;
    DatabaseConfig database;
    int candidates = 200;
    double spreadSeconds = 10;
    double answerSeconds = 30;
    double replaySeconds = 8;
    int directThreads = 256;
    QVector<int> serverPids;
    QString folder;
    QString label;
    QString serviceKey;
};

struct Sitting
{
    double startMs = -1; // -1: never got the paper
    double handInDoneMs = -1;
    bool backupMissed = false;
    QString failure;
};

// Sleeps until the moment given as milliseconds on clock.
void waitUntil(const QElapsedTimer &clock, double ms)
{
    while (double(clock.nsecsElapsed()) / 1e6 < ms)
        QThread::usleep(quint64(qMin(100000.0, (ms - double(clock.nsecsElapsed()) / 1e6) * 1000) + 1));
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

CandidateSetup setupFor(const Options &options, int index)
{
    const QStringList address = options.servers.at(index % options.servers.size()).split(QLatin1Char(':'));
    return CandidateSetup{address.at(0), address.at(1).toInt(),
                          QDir(options.folder).filePath(QStringLiteral("ws%1").arg(index)), 60, 30};
}

// One candidate's answers spaced evenly over the answering time, the backups ticking each second.
void sit(CandidateExam &exam, const QElapsedTimer &clock, double answerUntilMs)
{
    const int actions = exam.itemCount() + CampusSeed::Blanks + CampusSeed::Essays;
    const double from = double(clock.nsecsElapsed()) / 1e6;
    const double step = qMax(0.0, answerUntilMs - from) / actions;
    double lastTick = from;
    static const QStringList letters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                     QStringLiteral("D")};
    for (int a = 0; a < actions; ++a) {
        waitUntil(clock, from + step * (a + 1));
        if (double(clock.nsecsElapsed()) / 1e6 - lastTick >= 1000) {
            exam.tick();
            lastTick = double(clock.nsecsElapsed()) / 1e6;
        }
        if (a < exam.itemCount())
            exam.answerChoice(a, letters.at(QRandomGenerator::global()->bounded(4)));
        else if (a < exam.itemCount() + CampusSeed::Blanks)
            exam.answerBlank(a - exam.itemCount() + 1, QStringLiteral("答%1").arg(a - exam.itemCount() + 1));
        else
            exam.answerEssay(a - exam.itemCount() - CampusSeed::Blanks + 1,
                             QStringLiteral("心臟分為四個腔室，右心接收全身回流的血液並送往肺臟。"));
    }
}

// Rows of the exam in a hand-in table, counted on the database itself.
qint64 rowsOf(Database &database, const char *table, int examid)
{
    QSqlDatabase db;
    QString problem;
    if (!database.connection(&db, &problem))
        return -1;
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"examid\" = ?").arg(QLatin1String(table)));
    query.addBindValue(examid);
    return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
}

bool record(const Options &options, CampusSeed &seed, int examid, StatementScript *script)
{
    const QStringList address = options.servers.first().split(QLatin1Char(':'));
    RecordingProxy proxy(address.at(0), address.at(1).toInt());
    const QString userid = QString::number(kFirstUserid + options.candidates);
    {
        CandidateSetup setup = setupFor(options, 0);
        setup.port = proxy.port();
        setup.folder = QDir(options.folder).filePath(QStringLiteral("recorder"));
        CandidateExam exam(userid, seed.password(), setup);
        QElapsedTimer clock;
        clock.start();
        if (!exam.enter(examid) || (sit(exam, clock, 0), !exam.handIn())) {
            std::fprintf(stderr, "the recorded exam failed: %s\n", qPrintable(exam.failure()));
            return false;
        }
    }
    QString error;
    if (!script->load(proxy.calls(), userid, &error)) {
        std::fprintf(stderr, "the recorded exam cannot be read: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

int run(const Options &options)
{
    const QStringList first = options.servers.first().split(QLatin1Char(':'));
    CampusSeed seed(first.at(0), first.at(1).toInt(), options.serviceKey);
    QString error;
    const int examid = 810000 + options.candidates;
    CampusExam campusExam;
    if (!seed.seedStudents(kFirstUserid, options.candidates + 1, &error) ||
        !seed.seedExam(examid, QDateTime::currentDateTime().addSecs(-60), &campusExam, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    StatementScript script;
    if (!record(options, seed, examid, &script))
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
    std::vector<Sitting> sittings(size_t(options.candidates));
    const ServerUsage usage(options.serverPids);
    const double cpuBefore = usage.cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    monitor.start(examid, kMonitorIntervalSeconds);
    const double startsEnd = 1000 + options.spreadSeconds * 1000;
    const double handInAt = startsEnd + options.answerSeconds * 1000 + 2000;
    std::vector<std::thread> threads;
    for (int i = 0; i < options.candidates; ++i) {
        const double startAt =
            1000 + QRandomGenerator::global()->generateDouble() * options.spreadSeconds * 1000;
        threads.emplace_back([&, i, startAt] {
            CandidateExam &exam = *candidates[size_t(i)];
            Sitting &sitting = sittings[size_t(i)];
            waitUntil(clock, startAt);
            if (!exam.enter(examid)) {
                sitting.failure = exam.failure();
                return;
            }
            sitting.startMs = double(clock.nsecsElapsed()) / 1e6 - startAt;
            sit(exam, clock, handInAt - 2000);
            waitUntil(clock, handInAt);
            if (exam.handIn())
                sitting.handInDoneMs = double(clock.nsecsElapsed()) / 1e6 - handInAt;
            else
                sitting.failure = exam.failure();
            sitting.backupMissed = exam.backupMissed();
        });
    }
    for (std::thread &t : threads)
        t.join();
    monitor.stop();
    const double wallSeconds = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = usage.cpuSeconds() - cpuBefore;
    // Its cost alone: the same refresh again with every candidate's rows in place and no one else.
    const MonitorWatch::Figures watched = monitor.figures();
    const double monitorMs = monitor.serverMsPerRefresh(examid, 20, usage);

    std::vector<double> starts, handIns;
    QMap<QString, int> failures;
    int backupsMissed = 0;
    for (const Sitting &s : sittings) {
        backupsMissed += s.backupMissed;
        if (s.startMs >= 0)
            starts.push_back(s.startMs);
        if (s.handInDoneMs >= 0)
            handIns.push_back(s.handInDoneMs);
        if (!s.failure.isEmpty())
            ++failures[s.failure.left(120)];
    }
    Database database(options.database);
    const qint64 scores = rowsOf(database, "examscore", examid);
    const qint64 checks = rowsOf(database, "examcheck", examid);
    const int errors = options.candidates - int(handIns.size());
    std::printf("%s N=%d: start p50 %.0f ms p95 %.0f ms p99 %.0f ms max %.0f ms; hand-in burst %.1f s; "
                "errors %d (last backups unsent %d); score rows %lld, check rows %lld (of %d, the "
                "recording's included); server cpu "
                "%.1f s (%.2f cores), peak %.0f MiB\n",
                qPrintable(options.label), options.candidates, percentile(starts, 0.5),
                percentile(starts, 0.95), percentile(starts, 0.99), percentile(starts, 1),
                percentile(handIns, 1) / 1000, errors, backupsMissed, qlonglong(scores), qlonglong(checks),
                (options.candidates + 1) * CampusSeed::Items, cpu, cpu / wallSeconds, usage.peakMiB());
    for (auto it = failures.cbegin(); it != failures.cend(); ++it)
        std::printf("  %d x %s\n", it.value(), qPrintable(it.key()));
    std::printf(
        "%s N=%d: monitor every %.0f s beside the candidates: %d refreshes of %d rows, p50 %.0f ms max "
        "%.0f ms, %d failed; afterwards alone: server cpu %.1f ms per refresh\n",
        qPrintable(options.label), options.candidates, kMonitorIntervalSeconds, watched.refreshes,
        watched.rows, watched.p50Ms, watched.maxMs, watched.failures, monitorMs);
    std::fflush(stdout);

    ScriptReplay replay(script, 70000000, options.serviceKey);
    const ScriptReplay::Rate wire =
        replay.overWire(options.servers, options.candidates, options.replaySeconds);
    const ScriptReplay::Rate direct =
        replay.direct(database, qMin(options.candidates, options.directThreads), options.replaySeconds);
    std::printf(
        "%s N=%d: recorded exam of %d calls: server %.0f calls/s (%.1f exams/s, %d failed), direct %.0f "
        "calls/s (%.1f exams/s, %d failed), ratio %.2f\n",
        qPrintable(options.label), options.candidates, script.size(), wire.callsPerSecond,
        wire.examsPerSecond, wire.failures, direct.callsPerSecond, direct.examsPerSecond, direct.failures,
        wire.callsPerSecond / qMax(1.0, direct.callsPerSecond));
    std::printf("RESULT %s %d %.0f %.0f %.0f %.2f %d %.2f %.0f %.0f %.0f %.3f\n", qPrintable(options.label),
                options.candidates, percentile(starts, 0.5), percentile(starts, 0.95),
                percentile(starts, 0.99), percentile(handIns, 1) / 1000, errors, cpu / wallSeconds,
                usage.peakMiB(), wire.callsPerSecond, direct.callsPerSecond,
                wire.callsPerSecond / qMax(1.0, direct.callsPerSecond));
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
        {"candidates", "Candidates starting together.", "n", "200"},
        {"spread", "Seconds over which the candidates start.", "seconds", "10"},
        {"answer-seconds", "Seconds the answering takes before the common hand-in.", "seconds", "30"},
        {"replay-seconds", "Seconds of each flat-out replay.", "seconds", "8"},
        {"direct-threads", "Threads of the direct replay (the servers' workers).", "n", "256"},
        {"server-pids", "Process ids of the servers, comma-separated.", "list"},
        {"folder", "An empty folder for the workstations' files.", "path"},
        {"label", "What the figures are of.", "text"},
        {"service-key-file", "The servers' service key file, for the seeding and the replay.", "file"},
    });
    parser.process(app);
    Options options;
    options.servers = parser.value("servers").split(QLatin1Char(','), Qt::SkipEmptyParts);
    options.candidates = parser.value("candidates").toInt();
    options.spreadSeconds = parser.value("spread").toDouble();
    options.answerSeconds = parser.value("answer-seconds").toDouble();
    options.replaySeconds = parser.value("replay-seconds").toDouble();
    options.directThreads = parser.value("direct-threads").toInt();
    for (const QString &pid : parser.value("server-pids").split(QLatin1Char(','), Qt::SkipEmptyParts))
        options.serverPids << pid.toInt();
    options.folder = parser.value("folder");
    options.label = parser.value("label");
    QString error;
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
    CandidateSetup programSetup{first.at(0), first.at(1).toInt(), QDir(options.folder).filePath("program"),
                                60, 30};
    CandidateExam::installProgramDefaults(programSetup);
    return run(options);
}
