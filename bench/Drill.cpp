// Crash drills on real processes. The candidate drill kills a candidate's client with SIGKILL at a
// random moment of a scripted exam and re-enters it: every answer older than the backup window
// must come back. The server drill kills the server with SIGKILL during a hand-in burst and starts
// it again: every candidate then has no hand-in rows or a complete set, never a part of one.
// The same program plays the candidates ("sit", "recover", "burst"); the password of the run, and
// for a recovery the exam office's proctor password and staff code, reach them on standard input,
// never on the command line.

#include "CampusSeed.h"
#include "CandidateExam.h"
#include "Database.h"
#include "DatabaseConfig.h"
#include "DrillServer.h"
#include "FailoverDrill.h"
#include "PasswordHash.h"
#include "ServiceKeyFile.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>
#include <string>
#include <thread>
#include <vector>

using namespace xumexam;
using namespace xumexam::bench;

namespace {

// One executable plays both sides: drill() starts the server, seeds it and launches this same
// program in another mode for the candidates, and the two talk in text lines over the standard
// streams. sit() reports each answer as given and recover() reports what came back in the same
// wording, so clientRound() can compare whole lines. serverRound() judges by counting rows on the
// database itself, not by what the candidates say. All client rounds run before the first server
// round, each round has user ids of its own, and a failed round fails the drill without stopping
// the later ones.
constexpr int kFirstUserid = 6100001;
// Goes into every candidate's setup here and also into the window of clientRound(): (3 + 2) * 1000
// = 5000 ms. A larger value needs later kill moments too, or no answer grows old enough to be
// checked.
constexpr int kBackupWaitSeconds = 3;
// The size of one server round; it also sets how many students are seeded and how far the first
// user ids of two rounds lie apart.
constexpr int kBurstCandidates = 60;
const QStringList kLetters{"A", "B", "C", "D"};

// What a candidate has to know of the exam and its server. The drill fills it from the seeding; a
// child process rebuilds it in main() from the arguments that examArguments() wrote.
struct Exam
{
    CampusExam exam;
    QString host;
    int port = 0;
    QString folder;
};

// Takes one line of this process's own standard input and waits until it is there. The secrets
// carry no names, so they must be read in the order the parent wrote them. At the end of the input
// it gives an empty string.
QString readLine()
{
    std::string line;
    std::getline(std::cin, line);
    return QString::fromStdString(line);
}

using xumexam::bench::readLine;

// The flush is needed because output to a pipe is buffered: without it the parent would wait in
// vain for "entered" or "ready", and answers told just before the SIGKILL would vanish with the
// process.
void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The tag keeps the folders of the modes apart: the same candidate sits in "sit6100001" and
// recovers in "recover6100001", so the recovery does not start from the files the killed client
// left.
CandidateSetup setupFor(const Exam &exam, const QString &userid, const QString &tag)
{
    return CandidateSetup{exam.host, exam.port, QDir(exam.folder).filePath(tag + userid), kBackupWaitSeconds,
                          1};
}

// The candidate's side of the client drill: answers paced 100 ms apart, each told as it is given.
int sit(const Exam &exam, const QString &userid)
{
    CandidateExam candidate(userid, readLine(), setupFor(exam, userid, "sit"));
    // On failure the parent reads "failed ..." where it expects "entered" and gives up the round.
    if (!candidate.enter(exam.exam.examid)) {
        say("failed " + candidate.failure());
        return 1;
    }
    say("entered");
    QElapsedTimer sinceTick;
    sinceTick.start();
    // Each wait between answers goes through here, because this is where sit() calls tick(). It
    // ticks once at least 1000 ms have passed since the last tick, so about every tenth call.
    auto pace = [&] {
        QThread::msleep(100);
        if (sinceTick.elapsed() >= 1000) {
            candidate.tick();
            sinceTick.restart();
        }
    };
    for (int p = 0; p < candidate.itemCount(); ++p) {
        pace();
        const QString answer = kLetters.at(QRandomGenerator::global()->bounded(4));
        candidate.answerChoice(p, answer);
        // Told after the answer was given, so the parent does not expect one the client never
        // took. A kill between the two lines leaves an answer that is simply not checked.
        say(QStringLiteral("choice %1 %2").arg(p).arg(answer));
    }
    for (int k = 1; k <= exam.exam.blanks; ++k) {
        pace();
        candidate.answerBlank(k, QStringLiteral("答%1").arg(k));
        say(QStringLiteral("blank %1 答%1").arg(k));
    }
    for (int q = 1; q <= exam.exam.essays; ++q) {
        pace();
        candidate.answerEssay(q, QStringLiteral("論述%1").arg(q));
        say(QStringLiteral("essay %1 論述%1").arg(q));
    }
    // Keeps the client alive and ticking for at least six more seconds, so that the last answers
    // can still be backed up and a late kill still meets a running process.
    for (int s = 0; s < 60; ++s)
        pace();
    return 0;
}

// After the interruption: the exam office's re-entry and the answers read back.
int recover(const Exam &exam, const QString &userid)
{
    CandidateExam candidate(userid, readLine(), setupFor(exam, userid, "recover"));
    ExamOffice office;
    // Proctor password first, then staff code, after the candidate's password: the order in which
    // clientRound() hands them over.
    office.proctorPassword = readLine();
    office.staffCode = readLine();
    QStringList choices, blanks, essays;
    // If either step fails no answer is printed, and the exit code 1 tells clientRound() that the
    // re-entry itself went wrong.
    if (!candidate.reenter(exam.exam, office) || !candidate.recovered(&choices, &blanks, &essays)) {
        say("failed " + candidate.failure());
        return 1;
    }
    for (int p = 0; p < choices.size(); ++p)
        say(QStringLiteral("choice %1 %2").arg(p).arg(choices.at(p)));
    // Blanks and essays are numbered from 1 in sit() but lie in lists that start at 0, hence the +
    // 1. The lines must match those of sit() to the letter, for example "blank 1 答1".
    for (int k = 0; k < blanks.size(); ++k)
        say(QStringLiteral("blank %1 %2").arg(k + 1).arg(blanks.at(k)));
    for (int q = 0; q < essays.size(); ++q)
        say(QStringLiteral("essay %1 %2").arg(q + 1).arg(essays.at(q)));
    return 0;
}

// The server drill's candidates: all answered, waiting together, handing in on "go".
int burst(const Exam &exam, int firstUserid, int count)
{
    const QString password = readLine();
    std::vector<std::unique_ptr<CandidateExam>> candidates;
    for (int i = 0; i < count; ++i) {
        const QString userid = QString::number(firstUserid + i);
        candidates.push_back(
            std::make_unique<CandidateExam>(userid, password, setupFor(exam, userid, "burst")));
        CandidateExam &c = *candidates.back();
        // One candidate without a paper ends the whole group; the parent then does not see "ready"
        // and drops the round.
        if (!c.enter(exam.exam.examid)) {
            say("failed " + c.failure());
            return 1;
        }
        // Fixed letters are enough here, since the server drill counts rows and does not compare
        // answers.
        for (int p = 0; p < c.itemCount(); ++p)
            c.answerChoice(p, kLetters.at(p % 4));
        for (int k = 1; k <= exam.exam.blanks; ++k)
            c.answerBlank(k, QStringLiteral("答%1").arg(k));
        for (int q = 1; q <= exam.exam.essays; ++q)
            c.answerEssay(q, QStringLiteral("論述%1").arg(q));
    }
    say("ready");
    std::string go;
    // Holds the group back until the parent writes a line. By then every candidate has entered and
    // answered, so only the hand-ins remain.
    std::getline(std::cin, go);
    // Atomic because the hand-in threads add to it at the same time.
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    // Each thread keeps a reference to the pointer inside the vector, so the vector must not grow
    // or go away before the joins below.
    for (auto &c : candidates)
        threads.emplace_back([&c, &failed] { failed += c->handIn() ? 0 : 1; });
    for (std::thread &t : threads)
        t.join();
    // With 60 candidates and 12 failures this prints "handed-in 48 failed 12". Hand-ins may well
    // fail when their server is killed, so failures do not change the exit code.
    say(QStringLiteral("handed-in %1 failed %2").arg(count - failed).arg(int(failed)));
    return 0;
}

// The arguments that the candidate modes share; the names must be those main() declares. The
// numbers of items, blanks and essays are not passed on, since main() takes them from CampusSeed.
QStringList examArguments(const Exam &exam, const char *mode)
{
    return {mode,
            "--server",
            QStringLiteral("%1:%2").arg(exam.host).arg(exam.port),
            "--examid",
            QString::number(exam.exam.examid),
            "--code",
            QString::number(exam.exam.code),
            "--folder",
            exam.folder};
}

// One round of the client drill; false when an answer older than the window did not come back.
bool clientRound(const Exam &exam, const ExamOffice &office, const QString &userid, const QString &password,
                 int round)
{
    QStringList arguments = examArguments(exam, "sit");
    arguments << "--userid" << userid;
    auto sitting = candidateProcess(arguments, {password});
    // Getting the paper may take up to 60 seconds. The clock starts after it, so the kill moment
    // counts from the entry and not from the start of the process.
    if (readLine(*sitting, 60000) != "entered") {
        std::printf("round %d: the candidate did not get the paper\n", round);
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // From 3000 up to 11499 ms. A kill within the first 5000 ms finds no answer older than the
    // window, and the round then tests only that the re-entry works.
    const qint64 killAt = QRandomGenerator::global()->bounded(3000, 11500);
    QMap<QString, qint64> givenAt; // "choice 3 B" -> when it was given
    while (clock.elapsed() < killAt) {
        // Waits for output but not past the kill moment. The lower limit of 1 matters: the time
        // may run out between the loop's test and this call, and a negative timeout would make Qt
        // wait without end.
        sitting->waitForReadyRead(int(qMax<qint64>(1, killAt - clock.elapsed())));
        // The time noted is when the line is read here, a little after the answer was given, so an
        // answer counts as slightly younger than it is.
        while (sitting->canReadLine())
            givenAt.insert(QString::fromUtf8(sitting->readLine()).trimmed(), clock.elapsed());
    }
    ::kill(pid_t(sitting->processId()), SIGKILL);
    // The re-entry starts after the killed process has ended or five seconds have passed.
    sitting->waitForFinished(5000);

    QStringList back = examArguments(exam, "recover");
    back << "--userid" << userid;
    // The three secrets in the order recover() reads them.
    auto recovery = candidateProcess(back, {password, office.proctorPassword, office.staffCode});
    recovery->waitForFinished(60000);
    QSet<QString> recovered;
    for (const QString &line : QString::fromUtf8(recovery->readAll()).split('\n', Qt::SkipEmptyParts)) {
        recovered.insert(line.trimmed());
        if (line.startsWith("failed"))
            std::printf("round %d: the recovery %s\n", round, qPrintable(line.trimmed()));
    }
    // A choice may wait the longest the settings allow, plus the tick that sends it.
    const qint64 window = (kBackupWaitSeconds + 2) * 1000;
    int older = 0, lost = 0;
    for (auto it = givenAt.cbegin(); it != givenAt.cend(); ++it) {
        // With a kill at 9000 ms, an answer told at 3500 is 5500 ms old and must be back, while
        // one told at 4200 is 4800 ms old and may be missing.
        if (killAt - it.value() <= window)
            continue;
        ++older;
        // sit() answers each question once, so a missing line means a lost answer and not one
        // replaced by a later choice.
        if (!recovered.contains(it.key())) {
            ++lost;
            std::printf("round %d: lost \"%s\"\n", round, qPrintable(it.key()));
        }
    }
    std::printf(
        "round %d: killed after %lld ms with %d answers given, %d older than %lld ms, %d of them lost\n",
        round, killAt, int(givenAt.size()), older, window, lost);
    // The exit code counts as well: a failed re-entry in a round without old answers would
    // otherwise pass with nothing lost.
    return lost == 0 && recovery->exitCode() == 0;
}

// Gives -1 when the query fails. That is neither 0 nor a full set, so burstIsWhole() reports a
// failed count in an answer table as partial.
qint64 count(QSqlDatabase &db, const char *table, int examid, int userid)
{
    QSqlQuery query(db);
    // The user id is compared as trimmed text, so one statement serves a numeric column and a
    // padded text column. A table name cannot be bound and is put into the text; the callers pass
    // literals.
    query.prepare(
        QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"examid\" = ? AND TRIM(CAST(\"userid\" AS "
                       "TEXT)) = ?")
            .arg(QLatin1String(table)));
    query.addBindValue(examid);
    query.addBindValue(QString::number(userid));
    return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
}

// Every candidate of the burst: per table nothing or everything, and the score row only after all.
bool burstIsWhole(Database &database, const Exam &exam, int firstUserid, int candidates, int *complete,
                  int *empty)
{
    QSqlDatabase db;
    QString problem;
    // Without a connection nothing can be shown to be whole, so the round fails.
    if (!database.connection(&db, &problem))
        return false;
    bool whole = true;
    for (int i = 0; i < candidates; ++i) {
        const int userid = firstUserid + i;
        const qint64 checks = count(db, "examcheck", exam.exam.examid, userid);
        const qint64 fills = count(db, "examfillanswer", exam.exam.examid, userid);
        const qint64 essays = count(db, "examansscore", exam.exam.examid, userid);
        const qint64 score = count(db, "examscore", exam.exam.examid, userid);
        const bool checksWhole = checks == 0 || checks == exam.exam.items;
        const bool fillsWhole = fills == 0 || fills == exam.exam.blanks;
        const bool essaysWhole = essays == 0 || essays == exam.exam.essays;
        const bool all = checks == exam.exam.items && fills == exam.exam.blanks && essays == exam.exam.essays;
        // A score row beside an incomplete set is a failure, and so is more than one score row. A
        // full set without its score row is let through, but it counts neither as complete nor as
        // empty.
        if (!checksWhole || !fillsWhole || !essaysWhole || (score == 1 && !all) || score > 1) {
            whole = false;
            std::printf("candidate %d: %lld checks, %lld blanks, %lld essays, %lld score rows\n", userid,
                        checks, fills, essays, score);
        }
        *complete += all && score == 1;
        *empty += checks + fills + essays + score == 0;
    }
    return whole;
}

// True when the server came up again and no candidate has a partial set. What the candidates
// report is printed but does not decide.
bool serverRound(DrillServer &server, Database &database, const Exam &exam, const QString &password,
                 int round, int firstUserid)
{
    QStringList arguments = examArguments(exam, "burst");
    arguments << "--userid" << QString::number(firstUserid) << "--count" << QString::number(kBurstCandidates);
    auto candidates = candidateProcess(arguments, {password});
    // Two minutes, because the candidates of a group enter and answer one after the other before
    // "ready" comes.
    if (readLine(*candidates, 120000) != "ready") {
        std::printf("server round %d: the candidates did not get their papers\n", round);
        return false;
    }
    candidates->write("go\n");
    const int killAfter = QRandomGenerator::global()->bounded(20, 400);
    QThread::msleep(quint64(killAfter));
    server.kill();
    // start() asks for the port learned at the first start, so the address the candidates hold
    // stays right. It runs before they are waited for, so hand-ins still under way can meet the
    // new server.
    const bool restarted = server.start();
    candidates->waitForFinished(120000);
    const QString outcome = QString::fromUtf8(candidates->readAll()).trimmed();
    int complete = 0, empty = 0;
    // Counted after the wait for the candidate process, and straight on the database, so the
    // result does not rest on the server's own answers.
    const bool whole = burstIsWhole(database, exam, firstUserid, kBurstCandidates, &complete, &empty);
    std::printf("server round %d: killed %d ms into the burst; %s; %d complete, %d without rows, %s\n", round,
                killAfter, qPrintable(outcome), complete, empty, whole ? "none partial" : "PARTIAL SETS");
    return restarted && whole;
}

// Exit codes: 2 when the database location or the key file cannot be read, 1 when the set-up or a
// round fails, 0 when all rounds pass.
int drill(const QString &serverBinary, const QString &location, int rounds, const QString &folder,
          const QString &serviceKeyFile)
{
    DatabaseConfig config;
    QString error, serviceKey;
    if (!DatabaseConfig::parse(location, &config, &error) ||
        !ServiceKeyFile::read(serviceKeyFile, &serviceKey, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    // The exam office's secrets of the run; the server knows them by their hashes.
    const ExamOffice office{CampusSeed::drawPassword(), CampusSeed::drawPassword()};
    DrillServer server(serverBinary, location,
                       {"--service-key-file", serviceKeyFile, "--proctor-password-hash",
                        PasswordHash::make(office.proctorPassword), "--staff-code-hashes",
                        PasswordHash::make(office.staffCode)});
    // Has to come before the seeding and the Exam below: the port is not fixed beforehand, and
    // port() is right once the server has reported it.
    if (!server.start())
        return 1;
    // Only the seeding carries the key; the candidates log in.
    CampusSeed seed("127.0.0.1", server.port(), serviceKey);
    Exam exam{{}, "127.0.0.1", server.port(), folder};
    // One candidate for each client round and 60 for each server round: three rounds need 3 * 61 =
    // 183 students.
    const int students = rounds * (kBurstCandidates + 1);
    // seedExam() fills exam.exam, whose id and code are later handed to the child processes, so no
    // round may start before it.
    if (!seed.seedStudents(kFirstUserid, students, &error) ||
        !seed.seedExam(820001, QDateTime::currentDateTime().addSecs(-60), &exam.exam, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    CandidateExam::installProgramDefaults(setupFor(exam, "program", ""));
    Database database(config);
    bool passed = true;
    // passed is the right operand of no short circuit: &= calls the round even after an earlier
    // one failed. With three rounds these use the ids 6100001 to 6100003.
    for (int r = 1; r <= rounds; ++r)
        passed &= clientRound(exam, office, QString::number(kFirstUserid + r - 1), seed.password(), r);
    // The ids follow those of the client rounds: with three rounds the groups begin at 6100004,
    // 6100064 and 6100124, and the last one ends at 6100183, the last student seeded.
    for (int r = 1; r <= rounds; ++r)
        passed &= serverRound(server, database, exam, seed.password(), r,
                              kFirstUserid + rounds + (r - 1) * kBurstCandidates);
    std::printf("%s\n", passed ? "drill passed" : "DRILL FAILED");
    return passed ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Crash drills of candidates and servers"));
    parser.addHelpOption();
    parser.addPositionalArgument(
        "mode", "drill (default), failover, or a candidate's part: sit, recover, burst, campus");
    parser.addOptions({
        {"server-binary", "The xumexam-server to drill.", "path"},
        {"database", "A fresh database for the drill.", "location"},
        {"rounds", "Rounds of each drill.", "n", "3"},
        {"folder", "An empty folder for the workstations' files.", "path"},
        {"server", "host:port (candidates).", "address"},
        {"examid", "The exam (candidates).", "id"},
        {"code", "The exam code (candidates).", "code"},
        {"userid", "The (first) candidate (candidates).", "id"},
        {"count", "Candidates of a burst.", "n"},
        {"service-key-file", "The service key file the drilled server is started with.", "file"},
        {"candidates", "Candidates of the failover drill.", "n", "200"},
        {"cluster-script", "The failover drill's cluster script (bench/failover-cluster).", "path"},
        {"cluster-dir", "The folder of the failover drill's running cluster.", "path"},
        {"standby", "The other server's host (candidates of the failover drill).", "host"},
    });
    parser.process(app);
    // Without a positional argument the program is the drill itself; the candidates' modes are
    // given by name.
    const QString mode = parser.positionalArguments().value(0, "drill");
    if (mode == "failover")
        return FailoverDrill{
            parser.value("server-binary"),     parser.value("database"), parser.value("cluster-script"),
            parser.value("cluster-dir"),       parser.value("folder"),   parser.value("service-key-file"),
            parser.value("candidates").toInt()}
            .run();
    if (mode == "drill")
        return drill(parser.value("server-binary"), parser.value("database"), parser.value("rounds").toInt(),
                     parser.value("folder"), parser.value("service-key-file"));
    // value() below gives an empty string for a missing part, so an absent or incomplete address
    // becomes port 0 and not an access past the end of the list.
    const QStringList address = parser.value("server").split(':');
    // The counts come from CampusSeed and must be those the exam was seeded with; they decide how
    // many blanks and essays sit() and burst() answer.
    Exam exam{{parser.value("examid").toInt(), parser.value("code").toLongLong(), CampusSeed::Items,
               CampusSeed::Blanks, CampusSeed::Essays},
              address.value(0),
              address.value(1).toInt(),
              parser.value("folder")};
    // The mode in the folder's name keeps the program files of the different modes apart, as in
    // "sitprogram" and "burstprogram".
    CandidateExam::installProgramDefaults(setupFor(exam, "program", mode));
    if (mode == "sit")
        return sit(exam, parser.value("userid"));
    if (mode == "recover")
        return recover(exam, parser.value("userid"));
    if (mode == "burst")
        return burst(exam, parser.value("userid").toInt(), parser.value("count").toInt());
    if (mode == "campus")
        return campusCandidates(exam.exam, exam.host, exam.port, parser.value("standby"), exam.folder,
                                parser.value("userid").toInt(), parser.value("count").toInt());
    std::fprintf(stderr, "unknown mode %s\n", qPrintable(mode));
    return 2;
}
