/*
 * Runs a failover drill: candidates answer an exam while one of two application servers and then
 * the primary database node are killed, and the outcome is checked against the stored rows.
 * FailoverDrill::run starts the servers, seeds the exam and launches candidate processes, which
 * run campusCandidates with one thread per candidate. The two sides talk in text lines: the
 * children print ready, ok, acked, handed-in and done, which pump reads and take files into Found,
 * while the parent's next line on their input ends the answering. Acknowledgement times give the
 * heal times, and acknowledged rows are matched with the database at the end.
 */
#include "FailoverDrill.h"

#include "CampusSeed.h"
#include "CandidateExam.h"
#include "Database.h"
#include "DatabaseConfig.h"
#include "DrillServer.h"
#include "PasswordHash.h"
#include "ServiceKeyFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <string>
#include <thread>
#include <vector>

namespace xumexam::bench {

namespace {

// Userids run consecutively from here across all groups, so a group is described fully by its
// first userid and a count.
constexpr int kFirstUserid = 6300001;
constexpr int kProcesses = 8; // candidate processes, each a thread per candidate
constexpr int kExamid = 830001;
// Short waits, so a candidate sends about once a second and retries soon after a failure.
constexpr int kBackupWaitSeconds = 1;
constexpr int kBackupPauseSeconds = 2;
// The wait after the server kill is 30000 ms, longer than this limit, so a slow recovery is still
// measured and reported as a time before the final verdict rejects it.
constexpr qint64 kServerHealLimitMs = 10000;
// Bounds the wait itself: a candidate that needs longer than this counts as never back, so no
// separate comparison appears in the verdict.
constexpr qint64 kDatabaseHealLimitMs = 60000;
// The index into this array is the table number used throughout: in given, in acked, in the
// printed acked lines and in rowsLost. Reordering it means changing answerUntil and the idColumn
// choice too.
const char *const kTables[] = {"examBackupChoice", "examBackupFill", "examBackupAns"};
const char *const kLetters[] = {"A", "B", "C", "D"};

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

void say(const QString &line)
{
    // Candidate threads share stdout, so a line goes out in a single printf call and does not mix
    // with another thread's. The flush matters because stdout into a pipe is otherwise held back
    // in a block buffer, and the parent would see acknowledgements late.
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// One candidate answering: what it gave per backup table, in the order the change log holds it.
struct Answering
{
    std::unique_ptr<CandidateExam> exam;
    QString userid;
    // One list per table of question number and answer, appended in the order given. Entries are
    // never removed, because acked counts from the front.
    QVector<QPair<int, QString>> given[3];
    // The first acked[t] entries of given[t] are taken as acknowledged; the rest are still
    // waiting.
    int acked[3] = {0, 0, 0};
    bool handedIn = false;

    // The rows the server acknowledged are those no longer waiting; says so when there are more.
    void noteAcknowledged()
    {
        bool more = false;
        for (int t = 0; t < 3; ++t) {
            // With 12 answers given and 3 rows waiting, 9 are acknowledged. This holds only if
            // each answer call adds one entry to given and one row to the log. The local variable
            // hides the clock function, which is why the clock is called as bench::now() below.
            const int now = int(given[t].size()) - exam->waitingRows(t);
            more = more || now > acked[t];
            acked[t] = now;
        }
        if (more)
            say(QStringLiteral("ok %1 %2").arg(userid).arg(bench::now()));
    }
};

// Runs on the candidate's own thread until stop is set, which is looked at once per action, so
// stopping can take about half a second. items must be at least 1, since the choice position wraps
// by modulo.
void answerUntil(Answering &a, const std::atomic<bool> &stop, int items, int blanks, int essays)
{
    // Seeding with the userid gives each candidate its own sequence, and the same sequence of
    // draws in every run.
    QRandomGenerator random(quint32(a.userid.toInt()));
    qint64 lastTick = now();
    int position = 0;
    for (int action = 1; !stop; ++action) {
        QThread::msleep(300 + random.bounded(200));
        // The exam object is driven from this loop, so ticks fall on the first action after a full
        // second rather than exactly on it.
        if (now() - lastTick >= 1000) {
            a.exam->tick();
            lastTick = now();
        }
        // Actions 15, 30 and 45 fill a blank, 40 and 80 write an essay, and the others pick a
        // choice. Action 120 fits both tests and goes to the blank. A paper without blanks or
        // essays falls through to the next kind.
        if (action % 15 == 0 && blanks > 0) {
            const int blank = 1 + random.bounded(blanks);
            // The action number makes repeated answers to one blank distinct, so a lost row cannot
            // be hidden by an earlier one. The text must stay free of spaces, because take splits
            // the acked line on them and expects exactly five parts.
            const QString answer = QStringLiteral("答%1-%2").arg(blank).arg(action);
            a.given[1] << qMakePair(blank, answer);
            a.exam->answerBlank(blank, answer);
        } else if (action % 40 == 0 && essays > 0) {
            const int question = 1 + random.bounded(essays);
            const QString answer = QStringLiteral("論述%1-%2").arg(question).arg(action);
            a.given[2] << qMakePair(question, answer);
            a.exam->answerEssay(question, answer);
        } else {
            const QString answer = QString::fromLatin1(kLetters[random.bounded(4)]);
            // Recorded from 1 although answerChoice takes a position from 0, because rowsLost
            // compares this number with the stored sequ column.
            a.given[0] << qMakePair(position + 1, answer);
            a.exam->answerChoice(position, answer);
            position = (position + 1) % items;
        }
        a.noteAcknowledged();
    }
}

struct Group
{
    std::unique_ptr<QProcess> process;
    QStringList userids;
    bool onFirstServer = true;
    // Bytes of a line that has not ended yet. Decoding waits for the newline, so a UTF-8 character
    // split between two reads stays intact.
    QByteArray pending;
};

struct Found
{
    QHash<QString, std::vector<qint64>> oks; // userid -> when its backups were acknowledged
    // For each userid, rows of table number, question number and answer, all still text: "acked
    // 6300001 0 5 B" is kept as 0, 5, B.
    QHash<QString, QVector<QStringList>> acked;
    QHash<QString, bool> handedIn;
    int readyGroups = 0;
    int doneGroups = 0;
};

void take(Found &found, const QString &line)
{
    // A known word with the wrong number of parts matches no branch and is printed like other
    // text, so failure messages from the candidates also reach the drill's output.
    const QStringList parts = line.split(QLatin1Char(' '));
    if (parts.value(0) == "ok" && parts.size() == 3)
        found.oks[parts[1]].push_back(parts[2].toLongLong());
    else if (parts.value(0) == "acked" && parts.size() == 5)
        found.acked[parts[1]] << parts.mid(2);
    else if (parts.value(0) == "handed-in" && parts.size() == 3)
        found.handedIn[parts[1]] = parts[2] == "1";
    else if (parts.value(0) == "ready")
        ++found.readyGroups;
    else if (parts.value(0) == "done")
        ++found.doneGroups;
    else if (!line.isEmpty())
        std::printf("candidates: %s\n", qPrintable(line));
}

// Reads what the candidate processes said for up to ms, or until until() holds.
void pump(std::vector<Group> &groups, Found &found, qint64 ms, const std::function<bool()> &until = {})
{
    // Without until the full time is spent, which is how run lets the candidates simply go on
    // answering. The condition is tested between rounds over all groups, so a round's lines are
    // all filed before it is asked again.
    const qint64 end = now() + ms;
    while (now() < end && !(until && until())) {
        for (Group &g : groups) {
            g.process->waitForReadyRead(5);
            g.pending += g.process->readAllStandardOutput();
            int newline;
            while ((newline = int(g.pending.indexOf('\n'))) >= 0) {
                take(found, QString::fromUtf8(g.pending.left(newline)).trimmed());
                g.pending.remove(0, newline + 1);
            }
        }
    }
}

// Per candidate, the first acknowledgement after since; -1 when none came.
qint64 firstAfter(const Found &found, const QString &userid, qint64 since)
{
    const auto it = found.oks.constFind(userid);
    if (it == found.oks.constEnd())
        return -1;
    // Times are in arrival order, so the first later one is the earliest. The result is elapsed
    // time, not a clock value: acknowledgements at 1000 and 2500 with since 2000 give 500.
    for (const qint64 at : *it) {
        if (at > since)
            return at - since;
    }
    return -1;
}

struct Heal
{
    qint64 longest = -1; // -1: some candidate never came back
    qint64 median = 0;
    int waiting = 0;
};

Heal healOf(const Found &found, const QStringList &userids, qint64 since)
{
    std::vector<qint64> times;
    Heal heal;
    for (const QString &userid : userids) {
        const qint64 t = firstAfter(found, userid, since);
        if (t < 0)
            ++heal.waiting;
        else
            times.push_back(t);
    }
    std::sort(times.begin(), times.end());
    // For an even count this takes the upper of the two middle values: 100, 200, 300 and 400 give
    // 300.
    if (!times.empty())
        heal.median = times[times.size() / 2];
    // A single missing candidate makes this -1, so a good figure for the others cannot pass for a
    // full recovery. An empty userid list gives -1 as well, although allBack is then true.
    heal.longest = heal.waiting > 0 || times.empty() ? -1 : times.back();
    return heal;
}

bool allBack(const Found &found, const QStringList &userids, qint64 since)
{
    return healOf(found, userids, since).waiting == 0;
}

// Blocks until the script ends, for at most five minutes, and returns its trimmed output. ok turns
// false on a timeout, a failed start or a non-zero exit code.
QString clusterCommand(const FailoverDrill &drill, const QStringList &arguments, bool *ok)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(drill.clusterScript, arguments);
    *ok = process.waitForFinished(300000) && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Rows lost: acknowledged backups the database does not hold, each counted once per row given.
int rowsLost(QSqlDatabase &db, const QString &userid, const QVector<QStringList> &acked, int *ackedCount)
{
    int lost = 0;
    for (int t = 0; t < 3; ++t) {
        // The choice table numbers its rows in sequ, the other two in id.
        const QString idColumn = t == 0 ? "sequ" : "id";
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT \"%1\", \"ans\" FROM \"%2\" WHERE \"examid\" = ? AND "
                                     "TRIM(CAST(\"userid\" AS TEXT)) = ?")
                          .arg(idColumn, QString::fromLatin1(kTables[t]).toLower()));
        query.addBindValue(kExamid);
        query.addBindValue(userid);
        if (!query.exec())
            return -1;
        // Counts equal rows instead of keeping a set, because a candidate may give the same answer
        // to the same question more than once, and each time must be stored.
        std::map<std::pair<int, QString>, int> stored;
        while (query.next())
            ++stored[{query.value(0).toInt(), query.value(1).toString().trimmed()}];
        for (const QStringList &row : acked) {
            if (row.value(0).toInt() != t)
                continue;
            ++*ackedCount;
            // Each acknowledged row uses up one stored row; a missing key starts at 0 and so
            // counts as lost. If B for question 5 was acknowledged twice but stored once, one row
            // is lost. Stored rows left over are ignored, as they were never acknowledged.
            int &left = stored[{row.value(1).toInt(), row.value(2)}];
            if (left > 0)
                --left;
            else
                ++lost;
        }
    }
    return lost;
}

// Gives -1 when the query fails, which equals no expected count, so the hand-in is then reported
// as not whole. The name goes in double quotes, where PostgreSQL respects case, so it must be
// spelled as the table is stored.
qint64 rowCount(QSqlDatabase &db, const char *table, const QString &userid)
{
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"examid\" = ? AND TRIM(CAST(\"userid\" AS "
                       "TEXT)) = ?")
            .arg(QLatin1String(table)));
    query.addBindValue(kExamid);
    query.addBindValue(userid);
    return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
}

QString heals(const Heal &heal, int count)
{
    if (heal.longest < 0)
        return QStringLiteral("%1 of %2 candidates NOT answering again").arg(heal.waiting).arg(count);
    return QStringLiteral("all %1 candidates answering again after at most %2 ms (median %3 ms)")
        .arg(count)
        .arg(heal.longest)
        .arg(heal.median);
}

} // namespace

// The child side of the drill. It reads the password from the first input line, enters all
// candidates one after another, then answers until a second line arrives. If one candidate cannot
// enter, it returns 1 before printing ready, and the parent does not count the group as started.
int campusCandidates(const CampusExam &exam, const QString &host, int port, const QString &standby,
                     const QString &folder, int firstUserid, int count)
{
    std::string line;
    std::getline(std::cin, line);
    const QString password = QString::fromStdString(line);
    // Sized once and not resized later, since the threads keep references to its elements.
    std::vector<Answering> candidates(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Answering &a = candidates[size_t(i)];
        a.userid = QString::number(firstUserid + i);
        const CandidateSetup setup{
            host, port,   QDir(folder).filePath("campus" + a.userid), kBackupWaitSeconds, kBackupPauseSeconds,
            {},   standby};
        a.exam = std::make_unique<CandidateExam>(a.userid, password, setup);
        if (!a.exam->enter(exam.examid)) {
            say("failed " + a.userid + " " + a.exam->failure());
            return 1;
        }
    }
    say("ready");
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (Answering &a : candidates) {
        threads.emplace_back([&a, &stop, &exam] {
            answerUntil(a, stop, exam.items, exam.blanks, exam.essays);
            // Handing in happens on the candidate's thread, so all candidates hand in at about the
            // same time. The acknowledged count is then taken once more, to include rows accepted
            // since the last action.
            a.handedIn = a.exam->handIn();
            a.noteAcknowledged();
        });
    }
    // The content of the line does not matter. End of input returns here too, so a closed pipe
    // also ends the answering.
    std::getline(std::cin, line);
    stop = true;
    // After the joins no thread touches given, acked or handedIn, so they can be read below
    // without a lock.
    for (std::thread &t : threads)
        t.join();
    for (const Answering &a : candidates) {
        for (int t = 0; t < 3; ++t) {
            for (int k = 0; k < a.acked[t]; ++k)
                say(QStringLiteral("acked %1 %2 %3 %4")
                        .arg(a.userid)
                        .arg(t)
                        .arg(a.given[t].at(k).first)
                        .arg(a.given[t].at(k).second));
        }
        say(QStringLiteral("handed-in %1 %2").arg(a.userid).arg(a.handedIn ? 1 : 0));
        if (!a.handedIn)
            say("failed " + a.userid + " " + a.exam->failure());
    }
    say("done");
    return 0;
}

// Returns 0 when the drill passes, 1 when it fails or cannot be carried through, and 2 when the
// database settings or the key file cannot be read.
int FailoverDrill::run() const
{
    // Each finding as it is made, also into a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    DatabaseConfig config;
    QString error, serviceKey;
    if (!DatabaseConfig::parse(database, &config, &error) ||
        !ServiceKeyFile::read(serviceKeyFile, &serviceKey, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    // Each worker holds a connection and a node takes 100: two servers of 16 leave the keepers room.
    const QStringList settings{"--service-key-file", serviceKeyFile, "--proctor-password-hash",
                               PasswordHash::make(CampusSeed::drawPassword()), "--staff-code-hashes",
                               PasswordHash::make(CampusSeed::drawPassword()), "--workers", "16",
                               // Every workstation of the drill comes from this machine's address.
                               "--max-connections-per-address", "100000"};
    // AP Server 1 and AP Server 2: one port on two loopback addresses, as two hosts would have it.
    DrillServer first(serverBinary, database, settings, "127.0.0.1", 0);
    first.setLogFile(QDir(folder).filePath("server-1.log"));
    if (!first.start())
        return 1;
    // The second server takes over the port of the first, so the first must already be running
    // when this line asks for it.
    DrillServer second(serverBinary, database, settings, "127.0.0.2", first.port());
    second.setLogFile(QDir(folder).filePath("server-2.log"));
    if (!second.start())
        return 1;
    CampusSeed seed("127.0.0.1", first.port(), serviceKey);
    CampusExam exam;
    if (!seed.seedStudents(kFirstUserid, candidates, &error) ||
        !seed.seedExam(kExamid, QDateTime::currentDateTime().addSecs(-60), &exam, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    CandidateExam::installProgramDefaults(
        CandidateSetup{"127.0.0.1", first.port(), QDir(folder).filePath("program"), 0, 30, {}, {}});

    std::vector<Group> groups;
    QStringList onFirst, everyone;
    // Rounds up, so there are at most kProcesses groups: 100 candidates give 13 per process, seven
    // full groups and a last one of 9. With 10 candidates it is 2 per process and only five
    // groups.
    const int perProcess = qMax(1, (candidates + kProcesses - 1) / kProcesses);
    for (int from = 0; from < candidates; from += perProcess) {
        Group g;
        // Groups alternate between the servers, and each has the other address as its standby. The
        // group's index is groups.size() until the push below; the log file name uses the same
        // number, and the count of moves at the end relies on it.
        g.onFirstServer = groups.size() % 2 == 0;
        const int count = qMin(perProcess, candidates - from);
        for (int i = 0; i < count; ++i)
            g.userids << QString::number(kFirstUserid + from + i);
        const QString host = g.onFirstServer ? "127.0.0.1" : "127.0.0.2";
        const QString standby = g.onFirstServer ? "127.0.0.2" : "127.0.0.1";
        g.process = candidateProcess(
            {"campus", "--server", QStringLiteral("%1:%2").arg(host).arg(first.port()), "--standby", standby,
             "--examid", QString::number(exam.examid), "--code", QString::number(exam.code), "--folder",
             folder, "--userid", QString::number(kFirstUserid + from), "--count", QString::number(count)},
            {seed.password()},
            // The workstations' own log lines (their moves among them) go to a file per process.
            QDir(folder).filePath(QStringLiteral("candidates-%1.log").arg(groups.size())));
        if (g.onFirstServer)
            onFirst << g.userids;
        everyone << g.userids;
        groups.push_back(std::move(g));
    }
    Found found;
    const int groupCount = int(groups.size());
    pump(groups, found, 600000, [&] { return found.readyGroups == groupCount; });
    if (found.readyGroups != groupCount) {
        std::printf("the candidates did not all get their papers\n");
        return 1;
    }
    std::printf("%d candidates answering, %d of them on AP Server 1\n", candidates, int(onFirst.size()));
    // Eight seconds of undisturbed answering, so that the kill hits candidates already at work.
    pump(groups, found, 8000);

    // The server half the candidates use dies.
    first.kill();
    // Taken once kill has returned; heal times on this side count from here.
    const qint64 serverKilled = now();
    pump(groups, found, 30000, [&] { return allBack(found, onFirst, serverKilled); });
    const Heal serverHeal = healOf(found, onFirst, serverKilled);
    std::printf("AP Server 1 killed: %s\n", qPrintable(heals(serverHeal, int(onFirst.size()))));
    // Back in service as an operator would bring it; the moved sessions stay where they are.
    const bool restarted = first.start();
    pump(groups, found, 5000);

    // The primary PostgreSQL node dies; the monitor promotes the standby.
    bool ok = false;
    // Taken before the script runs, so the time it needs to kill the node is part of the promotion
    // and heal times.
    const qint64 primaryKilled = now();
    const QString killed = clusterCommand(*this, {"kill-primary", clusterDir}, &ok);
    if (!ok) {
        std::printf("the primary could not be killed\n");
        return 1;
    }
    const QString standbyNode = killed == "node1" ? "node2" : "node1";
    QProcess promotion;
    promotion.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Started without waiting, so that the candidates' output is read while the standby is being
    // promoted.
    promotion.start(clusterScript, {"wait-primary", clusterDir, standbyNode});
    qint64 promotedAfter = -1;
    pump(groups, found, kDatabaseHealLimitMs, [&] {
        if (promotedAfter < 0 && promotion.state() == QProcess::NotRunning && promotion.exitCode() == 0)
            promotedAfter = now() - primaryKilled;
        return allBack(found, everyone, primaryKilled);
    });
    promotion.waitForFinished(120000);
    // Covers a promotion whose end was not noted during the pump. The figure is then the moment it
    // was noticed, so the promotion itself may have been quicker.
    if (promotedAfter < 0 && promotion.exitCode() == 0)
        promotedAfter = now() - primaryKilled;
    const Heal databaseHeal = healOf(found, everyone, primaryKilled);
    std::printf("primary %s killed: %s promoted after %lld ms; %s\n", qPrintable(killed),
                qPrintable(standbyNode), promotedAfter, qPrintable(heals(databaseHeal, candidates)));
    pump(groups, found, 5000);

    // Everyone hands in.
    for (Group &g : groups)
        g.process->write("go\n");
    pump(groups, found, 300000, [&] { return found.doneGroups == groupCount; });
    for (Group &g : groups)
        g.process->waitForFinished(10000);

    Database check(config);
    QSqlDatabase db;
    if (!check.connection(&db, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    int acked = 0, lost = 0, whole = 0, handedIn = 0;
    for (const QString &userid : everyone) {
        const int missing = rowsLost(db, userid, found.acked.value(userid), &acked);
        // A failed query counts as one lost row, so a database that cannot be read makes the drill
        // fail.
        lost += missing < 0 ? 1 : missing;
        handedIn += found.handedIn.value(userid) ? 1 : 0;
        // Whole means one row per choice item, blank and essay question, and exactly one score
        // row. More rows than expected fail just as fewer do.
        const bool all = rowCount(db, "examcheck", userid) == exam.items &&
                         rowCount(db, "examfillanswer", userid) == exam.blanks &&
                         rowCount(db, "examansscore", userid) == exam.essays &&
                         rowCount(db, "examscore", userid) == 1;
        whole += all ? 1 : 0;
        if (!all)
            std::printf("candidate %s: the hand-in is not whole\n", qPrintable(userid));
    }
    // Counts occurrences of the text in a log file, or gives 0 if the file cannot be opened. These
    // figures are printed for the reader and do not enter the verdict.
    const auto logged = [&](const QString &name, const char *line) {
        QFile log(QDir(folder).filePath(name));
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count(line)) : 0;
    };
    int movedOut = 0;
    for (int g = 0; g < groupCount; ++g)
        movedOut +=
            logged(QStringLiteral("candidates-%1.log").arg(g), "the server at 127.0.0.1 stopped answering");
    std::printf("sessions moved to AP Server 2: %d in the workstations' logs, %d in its own\n", movedOut,
                logged("server-2.log", "from=127.0.0.1"));
    std::printf("hand-ins: %d acknowledged, %d whole of %d\n", handedIn, whole, candidates);
    std::printf("backup rows acknowledged: %d, rows lost: %d\n", acked, lost);
    // Only the server heal is held to a limit here; the database heal was already bounded by its
    // wait. Starting the killed server again is also required.
    const bool passed = restarted && serverHeal.longest >= 0 && serverHeal.longest <= kServerHealLimitMs &&
                        databaseHeal.longest >= 0 && promotedAfter >= 0 && lost == 0 && whole == candidates &&
                        handedIn == candidates;
    std::printf("%s\n", passed ? "failover drill passed" : "FAILOVER DRILL FAILED");
    return passed ? 0 : 1;
}

} // namespace xumexam::bench
