// Plays N workstations against a running xumexam-server over loopback and, for comparison, does
// the same reads and inserts directly through the database driver in-process with N threads.
// The workstations' calls carry the server's service key: what is measured is the statements and
// the wire, not a login.

#include "ApiService.h"
#include "Catalogue.h"
#include "Database.h"
#include "PaperOrder.h"
#include "ServiceKeyFile.h"
#include "statements/CheckingStatements.h"
#include "statements/DataStatements.h"
#include "StatementTranslator.h"
#include "StorageValue.h"
#include "WireMessages.h"
#include "WireValue.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <thread>
#include <vector>

using namespace xumexam;

namespace {

// A candidate's paper in the first version's order.
const QString kItemQuery = QLatin1String(statements::ExamitemOfExamThenVersionOrder) + PaperOrder::clause(1);
// Both sides work on this one exam: seedExam fills it, the packets write to it and the reads
// select it. The database should hold none of its items before a run, because benchDirect accepts
// a read only at exactly 100 rows.
constexpr int kExamId = 424242;

// The latencies are of successful calls only, so their number is also the count of successes;
// failures are counted apart and have no latency. The seconds are the wall time of the whole load,
// not the sum over its threads.
struct Stats
{
    std::vector<double> latenciesMs;
    int failures = 0;
    double seconds = 0;
};

// Sorts a copy, so the caller's figures keep their order, and takes each percentile by index
// without interpolating. With 250 latencies p50 reads index 125 and p99 index 247, cut down from
// 247.5.
void report(const char *what, int clients, const Stats &s)
{
    std::vector<double> l = s.latenciesMs;
    std::sort(l.begin(), l.end());
    // An empty list gives 0.0, which is what a load prints when every call failed. The minimum
    // keeps the index inside the list should p ever be 1.
    auto pct = [&l](double p) {
        return l.empty() ? 0.0 : l[std::min(l.size() - 1, size_t(p * double(l.size())))];
    };
    std::printf("%-22s N=%-4d %9.0f req/s  p50 %7.2f ms  p99 %7.2f ms  failures %d\n", what, clients,
                double(l.size()) / s.seconds, pct(0.50), pct(0.99), s.failures);
    // Shows each line as it is measured, even when the output goes to a pipe or a file and would
    // otherwise sit in the buffer.
    std::fflush(stdout);
}

// Successful calls per second; a failed call adds nothing to the count but its time is still in
// the divisor.
double rate(const Stats &s)
{
    return double(s.latenciesMs.size()) / s.seconds;
}

// Runs body(threadIndex) repeatedly on N threads for the given time; body returns false on failure.
template <typename Body> Stats runLoad(int clients, double seconds, Body body)
{
    // The one body is shared by reference among the threads, so it must bear being called by them
    // at the same time. It gets the thread's index to pick what belongs to that thread alone, such
    // as its connection.
    Stats total;
    std::mutex lock;
    std::vector<std::thread> threads;
    QElapsedTimer wall;
    wall.start();
    for (int t = 0; t < clients; ++t) {
        // The index is captured by value because the loop goes on changing its own t while the
        // threads start.
        threads.emplace_back([&, t] {
            // Each thread gathers its own figures and takes the lock once, after its last call, so
            // that waiting for the lock never enters a latency.
            Stats mine;
            QElapsedTimer clock;
            clock.start();
            // The time is tested only before a call, so one begun just before the end still runs
            // to its end and counts. The load can therefore last longer than asked for.
            while (clock.elapsed() < qint64(seconds * 1000)) {
                QElapsedTimer one;
                one.start();
                if (body(t))
                    mine.latenciesMs.push_back(double(one.nsecsElapsed()) / 1e6);
                else
                    ++mine.failures;
            }
            std::lock_guard<std::mutex> guard(lock);
            total.latenciesMs.insert(total.latenciesMs.end(), mine.latenciesMs.begin(),
                                     mine.latenciesMs.end());
            total.failures += mine.failures;
        });
    }
    // After the joins no thread touches the total any more, so it is read and returned without the
    // lock.
    for (auto &t : threads)
        t.join();
    // The measured time rather than the requested one, to include the calls that ran over the end.
    total.seconds = double(wall.nsecsElapsed()) / 1e9;
    return total;
}

// Ten answers of one candidate per thread, so no two threads write for the same Userid. Each call
// repeats Ids 1 to 10, and the rows of successive calls differ only in Examtime.
QVector<Change> backupPacket(int thread)
{
    QVector<Change> changes;
    for (int i = 1; i <= 10; ++i) {
        changes << Change{ChangeKind::Insert,
                          -1,
                          {},
                          {{"Examid", kExamId},
                           {"Userid", QStringLiteral("bench%1").arg(thread)},
                           {"Id", i},
                           {"Sequ", i},
                           {"Ans", "B"},
                           {"Examtime", QDateTime::currentDateTime()}}};
    }
    return changes;
}

// A checked paper: one marked row per item of a 100-item exam, as the checking form stores it.
QVector<Change> checkPacket(int thread)
{
    // The student always answers B and every fourth item has B as its answer, so 25 of the 100
    // rows are right with score 1.0 and "O", and 75 are wrong with 0.0 and "X". Userid is a number
    // here but text in backupPacket.
    QVector<Change> changes;
    for (int i = 1; i <= 100; ++i) {
        changes << Change{ChangeKind::Insert,
                          -1,
                          {},
                          {{"ExamYear", 113},
                           {"ExamSemester", 1},
                           {"Examid", kExamId},
                           {"Userid", 5000 + thread},
                           {"UserName", QStringLiteral("學生%1").arg(thread)},
                           {"ExamitemID", i},
                           {"StudAns", "B"},
                           {"Answer", i % 4 == 0 ? "B" : "A"},
                           {"Score", i % 4 == 0 ? 1.0 : 0.0},
                           {"Result", i % 4 == 0 ? "O" : "X"},
                           {"ExamDate", QDateTime::currentDateTime()}}};
    }
    return changes;
}

// The columns insertDirect binds for a checked paper, named as checkPacket names its values. A
// field added to the packet must be added here as well, or the direct side writes less than the
// server side; each name must also be a field of the table.
const char *const kCheckFields[] = {"ExamYear", "ExamSemester", "Examid", "Userid", "UserName", "ExamitemID",
                                    "StudAns",  "Answer",       "Score",  "Result", "ExamDate"};

// Success is an HTTP 200 alone; the body of such a reply is not decoded, so no decoding is in the
// latency. The reply's size is stored whenever a reply came, whatever its status.
bool post(httplib::Client &client, const char *path, const QByteArray &body, size_t *replyBytes = nullptr)
{
    auto result = client.Post(path, body.constData(), size_t(body.size()), "application/cbor");
    if (result && replyBytes)
        *replyBytes = result->body.size();
    if (result && result->status == 200)
        return true;
    // One flag for all threads and all loads: exchange lets just one caller see false, so a server
    // that refuses thousands of calls gives one line and not thousands.
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) {
        WireError error;
        QString problem;
        // Without a result there was no reply at all, and the message comes from the transport
        // error instead of a decoded WireError.
        if (result)
            wire::decode(QByteArray::fromStdString(result->body), &error, &problem);
        std::fprintf(stderr, "first failure on %s: %s\n", path,
                     result ? qPrintable(error.message) : httplib::to_string(result.error()).c_str());
    }
    return false;
}

// One client stands for one workstation. Keep-alive holds its connection open across calls, so
// connecting is not paid each time, and no-delay sends small requests at once. A call without an
// answer for 60 seconds counts as a failure.
std::unique_ptr<httplib::Client> clientOf(int port, const QString &serviceKey)
{
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_read_timeout(60, 0);
    client->set_default_headers({{ServiceKeyHeader, serviceKey.toStdString()}});
    return client;
}

bool seedExam(httplib::Client &client)
{
    QVector<Change> items;
    for (int i = 0; i < 100; ++i) {
        // OrderbyB runs through 1 to 9 and repeats, starting 1, 8, 6, so eleven or twelve items
        // share each value.
        items << Change{ChangeKind::Insert,
                        -1,
                        {},
                        {{"examid", kExamId},
                         {"question", QStringLiteral("第 %1 題：下列何者正確？").arg(i + 1)},
                         {"choicea", "甲"},
                         {"choiceb", "乙"},
                         {"choicec", "丙"},
                         {"choiced", "丁"},
                         {"Answer", "A"},
                         {"score", 1.0},
                         {"OrderbyB", (i * 7) % 9 + 1}}};
    }
    return post(client, "/apply", wire::encode(ApplyRequest{"ExamitemProvider", QString(), 0, items}));
}

struct ServerStats
{
    Stats open, apply, checks, time;
};

// There is no time figure here, since benchDirect has no counterpart to the GetServerTime call.
struct DirectStats
{
    Stats open, apply, checks;
};

void benchServer(int port, const QString &serviceKey, int clients, double seconds, ServerStats *stats)
{
    // One connection per thread index, made before any clock runs. The loads follow one another
    // and reuse them.
    std::vector<std::unique_ptr<httplib::Client>> connections;
    for (int t = 0; t < clients; ++t)
        connections.push_back(clientOf(port, serviceKey));
    // Encoded once, as every read sends the same bytes. The apply packets below are built and
    // encoded within the measured call, as benchDirect also builds its packets within its own.
    const QByteArray openBody =
        wire::encode(CommandRequest{"ExamitemProvider", kItemQuery, {{"Q1", kExamId}}});
    const QByteArray timeBody =
        wire::encode(CallRequest{statements::GetServerTimeMethod, {toCbor(QDateTime::currentDateTime())}});
    stats->open = runLoad(clients, seconds, [&](int t) { return post(*connections[t], "/open", openBody); });
    stats->apply = runLoad(clients, seconds, [&](int t) {
        return post(*connections[t], "/apply",
                    wire::encode(ApplyRequest{"DSPExamBackupChoice", QString(), 0, backupPacket(t)}));
    });
    stats->checks = runLoad(clients, seconds, [&](int t) {
        return post(*connections[t], "/apply",
                    wire::encode(ApplyRequest{"ExamCheckProvider", QString(), 0, checkPacket(t)}));
    });
    stats->time = runLoad(clients, seconds, [&](int t) { return post(*connections[t], "/call", timeBody); });
}

// Inserts the rows of a packet in one transaction with one prepared statement.
bool insertDirect(Database &database, const TableDef &table, const QVector<Change> &rows,
                  const QVector<const char *> &fields)
{
    QSqlDatabase db;
    QString problem;
    if (!database.connection(&db, &problem) || !database.beginWrite(db, &problem))
        return false;
    QStringList columns, marks;
    // Names are quoted in lower case, since PostgreSQL compares quoted names by case. The marks
    // follow the order of the fields, and so do the bind positions below.
    for (const char *f : fields) {
        columns << QStringLiteral("\"%1\"").arg(QString::fromLatin1(f).toLower());
        marks << QStringLiteral("?");
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                      .arg(table.name.toLower(), columns.join(", "), marks.join(", ")));
    for (const Change &c : rows) {
        for (int i = 0; i < fields.size(); ++i)
            query.bindValue(i, toStorage(c.newValues.value(fields[i]), *table.field(fields[i])));
        // The rollback ends the transaction before returning, so the connection is not left inside
        // it when the thread makes its next call.
        if (!query.exec()) {
            Database::run(db, QStringLiteral("ROLLBACK"), nullptr);
            return false;
        }
    }
    return Database::run(db, QStringLiteral("COMMIT"), nullptr);
}

// The same work without the server: the translated statement on a connection per thread.
void benchDirect(Database &database, int clients, double seconds, DirectStats *stats)
{
    // Translated once before the load and then only read by the threads; the direct latency covers
    // preparing, running and fetching the statement, not translating it.
    TranslatedStatement select;
    QString error;
    StatementTranslator(database.backend(), *Catalogue::table("Examitem"))
        .translateQuery(kItemQuery, &select, &error);
    stats->open = runLoad(clients, seconds, [&](int) {
        QSqlDatabase db;
        QString problem;
        if (!database.connection(&db, &problem))
            return false;
        QSqlQuery query(db);
        // Rows are read once from first to last, so the driver need not keep them for going back.
        query.setForwardOnly(true);
        query.prepare(select.sql);
        query.addBindValue(kExamId);
        if (!query.exec())
            return false;
        int rows = 0;
        const int columns = query.record().count();
        while (query.next()) {
            // Takes every column out of every row, so that the read pays for handing over the
            // values and not just for finding the rows.
            for (int c = 0; c < columns; ++c)
                query.value(c);
            ++rows;
        }
        return rows == 100;
    });
    const TableDef &backups = *Catalogue::table("ExamBackupChoice");
    stats->apply = runLoad(clients, seconds, [&](int t) {
        return insertDirect(database, backups, backupPacket(t),
                            {"Examid", "Userid", "Id", "Sequ", "Ans", "Examtime"});
    });
    const TableDef &checks = *Catalogue::table("ExamCheck");
    stats->checks = runLoad(clients, seconds, [&](int t) {
        return insertDirect(database, checks, checkPacket(t),
                            QVector<const char *>(std::begin(kCheckFields), std::end(kCheckFields)));
    });
}

} // namespace

// Returns 2 when an argument or the key file is unusable and 1 when the exam cannot be seeded.
// Failures during the loads don't change the 0; they show in the report lines.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Load generator for xumexam-server"));
    parser.addHelpOption();
    parser.addOption({"port", "Port of the running server.", "port"});
    parser.addOption({"database", "The server's database, for the direct baseline.", "location"});
    parser.addOption({"clients", "Workstation counts, comma-separated.", "list", "1,50,200"});
    parser.addOption({"seconds", "Seconds per measurement.", "seconds", "5"});
    parser.addOption({"service-key-file", "The server's service key file.", "file"});
    parser.process(app);

    const int port = parser.value("port").toInt();
    DatabaseConfig config;
    QString error, serviceKey;
    // A missing or non-numeric port becomes 0 and is caught here. In that case the later tests are
    // skipped and the error text stays empty.
    if (port <= 0 || !DatabaseConfig::parse(parser.value("database"), &config, &error) ||
        !ServiceKeyFile::read(parser.value("service-key-file"), &serviceKey, &error)) {
        std::fprintf(stderr, "xumexam-bench: --port, --database and --service-key-file are needed %s\n",
                     qPrintable(error));
        return 2;
    }
    const std::unique_ptr<httplib::Client> client = clientOf(port, serviceKey);
    if (!seedExam(*client)) {
        std::fprintf(stderr, "xumexam-bench: cannot seed the exam on port %d\n", port);
        return 1;
    }
    const double seconds = parser.value("seconds").toDouble();
    Database database(config);
    std::printf("backend %s\n", config.backend == Backend::Sqlite ? "SQLite" : "PostgreSQL");
    {
        size_t bytes = 0;
        post(*client, "/open",
             wire::encode(CommandRequest{"ExamitemProvider", kItemQuery, {{"Q1", kExamId}}}), &bytes);
        std::printf("open 100 items reply    %zu bytes of CBOR\n", bytes);
    }
    // The server and the direct side are measured in turn, never together, so they do not compete
    // for the database. Inserted rows are not removed, so the tables grow from one count to the
    // next.
    for (const QString &n : parser.value("clients").split(',')) {
        const int clients = n.toInt();
        ServerStats server;
        DirectStats direct;
        benchServer(port, serviceKey, clients, seconds, &server);
        benchDirect(database, clients, seconds, &direct);
        report("open 100 items", clients, server.open);
        report("apply 10 backups", clients, server.apply);
        report("apply 100 checks", clients, server.checks);
        report("GetServerTime", clients, server.time);
        report("direct read", clients, direct.open);
        report("direct 10 inserts", clients, direct.apply);
        report("direct 100 checks", clients, direct.checks);
        // Below 1 the server is slower than the direct way: 3000 against 6000 calls a second
        // prints 0.50.
        std::printf("ratio server/direct   N=%-4d read %.2f  insert %.2f  checks %.2f\n\n", clients,
                    rate(server.open) / rate(direct.open), rate(server.apply) / rate(direct.apply),
                    rate(server.checks) / rate(direct.checks));
    }
    return 0;
}
