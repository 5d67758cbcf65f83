// The exam office's monitor at a campus's scale: N candidates seeded halfway through an exam
// (entry records, logins, answers backed up, some handed in) straight through the wire, without
// simulating the candidates, then the monitor's refresh measured on the server's processor: the
// first one of a monitor opened mid-exam, which reads every backup row, and the later ones, which
// read what came since.

#include "CampusSeed.h"
#include "MonitorWatch.h"
#include "ServerUsage.h"
#include "ServiceKeyFile.h"

#include <cstdio>
#include <QCommandLineParser>
#include <QCoreApplication>

using namespace xumexam;
using namespace xumexam::bench;

namespace {

// Candidates have consecutive userids from here. seedStudents and every choiceRows call must start
// from the same number, or the answers would belong to no seeded student.
constexpr int kFirstUserid = 6000001;
constexpr int kAnswered = 40; // of CampusSeed::Items, each backed up once and some twice

// Gives count times items rows, candidate by candidate, all with the same time. For 2000
// candidates and 40 items that is 80000 rows. A count of 0 gives none.
QVector<QVariantMap> choiceRows(int examid, int first, int count, int fromItem, int items,
                                const QDateTime &at)
{
    QVector<QVariantMap> rows;
    for (int i = 0; i < count; ++i) {
        for (int item = fromItem; item < fromItem + items; ++item)
            rows << QVariantMap{{QStringLiteral("Examid"), examid},
                                {QStringLiteral("Userid"), QString::number(first + i)},
                                {QStringLiteral("Id"), item},
                                {QStringLiteral("Sequ"), item},
                                {QStringLiteral("Ans"), QStringLiteral("B")},
                                {QStringLiteral("Examtime"), at}};
    }
    return rows;
}

// Builds the small tables in one pass over the candidates, then sends table after table and stops
// at the first that fails, leaving its reason in error. The steps lie back from a single now in
// the order of a real exam: login 1260 seconds ago, entry 1200, choices 600 and 400, blanks 300,
// essays 200, handing in 60.
bool seedHalfway(CampusSeed &seed, int examid, int candidates, QString *error)
{
    const QDateTime now = QDateTime::currentDateTime();
    QVector<QVariantMap> entries, logins, scores, blanks, essays;
    for (int i = 0; i < candidates; ++i) {
        const int userid = kFirstUserid + i;
        const QString id = QString::number(userid);
        // One in twenty gets no entry, login, blanks or essays: of 2000 candidates, 100. The skip
        // must come before the rows below are added.
        if (i % 20 == 19)
            continue; // absent
        entries << QVariantMap{{QStringLiteral("Examid"), examid},
                               {QStringLiteral("Userid"), userid},
                               {QStringLiteral("logdate"), now.addSecs(-1200)},
                               {QStringLiteral("logkey"), 100000 + i}};
        // The division and remainder by 250 keep the last two parts of the address in range; index
        // 1999 gets 7 and 249.
        logins << QVariantMap{
            {QStringLiteral("userid"), id},
            {QStringLiteral("Event"), QStringLiteral("Login: IP: 10.1.%1.%2").arg(i / 250).arg(i % 250)},
            {QStringLiteral("EventDate"), now.addSecs(-1260)}};
        // Every tenth candidate has handed in, 200 of 2000. None of them is absent, as absent
        // indexes end in 9 and these end in 0.
        if (i % 10 == 0)
            scores << QVariantMap{{QStringLiteral("Examid"), examid},
                                  {QStringLiteral("Userid"), id},
                                  {QStringLiteral("ExamCategory"), 1},
                                  {QStringLiteral("CreateDate"), now.addSecs(-60)}};
        for (int blank = 1; blank <= CampusSeed::Blanks; ++blank)
            blanks << QVariantMap{{QStringLiteral("Examid"), examid},
                                  {QStringLiteral("Userid"), id},
                                  {QStringLiteral("Id"), blank},
                                  {QStringLiteral("Ans"), QStringLiteral("答%1").arg(blank)},
                                  {QStringLiteral("Examtime"), now.addSecs(-300)}};
        for (int essay = 1; essay <= CampusSeed::Essays; ++essay)
            essays << QVariantMap{
                {QStringLiteral("Examid"), examid},
                {QStringLiteral("Userid"), id},
                {QStringLiteral("Id"), essay},
                {QStringLiteral("Ans"),
                 QStringLiteral("心臟分為四個腔室，右心接收全身回流的血液並送往肺臟。").repeated(8)},
                {QStringLiteral("Examtime"), now.addSecs(-200)}};
    }
    // Every item once, and half of them chosen again as candidates change their minds.
    return seed.insert("DSPExamLog", entries, error) && seed.insert("DSPExamTrack", logins, error) &&
           seed.insert("ExamScoreProvider", scores, error) &&
           seed.insert("DSPExamBackupChoice",
                       choiceRows(examid, kFirstUserid, candidates, 1, kAnswered, now.addSecs(-600)),
                       error) &&
           seed.insert("DSPExamBackupChoice",
                       choiceRows(examid, kFirstUserid, candidates, 1, kAnswered / 2, now.addSecs(-400)),
                       error) &&
           seed.insert("DSPExamBackupFill", blanks, error) && seed.insert("DSPExambackupAns", essays, error);
}

} // namespace

// Seeds first and measures after, since the refreshes need the exam's rows and the office's login.
// Returns 2 for unusable arguments, 1 when seeding, login or a measurement fails, and 0 otherwise.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The exam monitor's refresh against xumexam-server"));
    parser.addHelpOption();
    parser.addOptions({
        {"server", "host:port of the server.", "address"},
        {"candidates", "Candidates of the exam.", "n", "2000"},
        {"refreshes", "Refreshes measured of each kind.", "n", "20"},
        {"server-pids", "Process ids of the server, comma-separated.", "list"},
        {"label", "What the figures are of.", "text"},
        {"service-key-file", "The server's service key file, for the seeding.", "file"},
    });
    parser.process(app);
    const QStringList address = parser.value("server").split(QLatin1Char(':'));
    const int candidates = parser.value("candidates").toInt();
    // At least one refresh of each kind is measured, also when the option is 0 or not a number.
    const int refreshes = qMax(1, parser.value("refreshes").toInt());
    QVector<int> pids;
    for (const QString &pid : parser.value("server-pids").split(QLatin1Char(','), Qt::SkipEmptyParts))
        pids << pid.toInt();
    QString serviceKey, error;
    // The address must split into exactly two parts at the colon. The key file is read last, so
    // error is filled only when the other arguments pass.
    if (address.size() != 2 || candidates < 1 || pids.isEmpty() ||
        !ServiceKeyFile::read(parser.value("service-key-file"), &serviceKey, &error)) {
        std::fprintf(stderr,
                     "xumexam-monitor: --server, --candidates, --server-pids and --service-key-file are "
                     "needed %s\n",
                     qPrintable(error));
        return 2;
    }
    CampusSeed seed(address.at(0), address.at(1).toInt(), serviceKey);
    // Runs with different candidate counts get different exams, 822000 for 2000 candidates, so one
    // run's backup rows do not enter another's refresh.
    const int examid = 820000 + candidates;
    CampusExam exam;
    MonitorWatch monitor(address.at(0), address.at(1).toInt());
    // The chain stops at the first failure. The exam starts 1320 seconds ago, a minute before the
    // logins that seedHalfway writes.
    if (!seed.seedStudents(kFirstUserid, candidates, &error) ||
        !seed.seedExam(examid, QDateTime::currentDateTime().addSecs(-1320), &exam, &error) ||
        !seedHalfway(seed, examid, candidates, &error) || !monitor.logInAsOffice(seed, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const ServerUsage usage(pids);
    // The last argument picks the kind of refresh: true for a monitor just opened, which has every
    // backup row to read, false for one that goes on from what it has read.
    const double first = monitor.serverMsPerRefresh(examid, refreshes, usage, true);
    // Between later refreshes a tenth of the candidates back up two more items each.
    int nextItem = kAnswered + 1;
    // Kept apart from error, as it is filled from inside the callback while the measurement runs.
    QString seeding;
    // With 2000 candidates each step adds 400 rows: 200 candidates with items 41 and 42, then 43
    // and 44. When the exam's items run out the step adds nothing. A failed insert is printed and
    // the measurement carries on, with fewer new rows to read.
    const double later = monitor.serverMsPerRefresh(examid, refreshes, usage, false, [&] {
        if (nextItem + 1 <= CampusSeed::Items &&
            !seed.insert(
                "DSPExamBackupChoice",
                choiceRows(examid, kFirstUserid, candidates / 10, nextItem, 2, QDateTime::currentDateTime()),
                &seeding))
            std::fprintf(stderr, "%s\n", qPrintable(seeding));
        nextItem += 2;
    });
    const MonitorWatch::Figures figures = monitor.figures();
    std::printf(
        "%s N=%d: monitor refresh of %d rows: server cpu %.1f ms the first (every backup row), %.1f ms "
        "each later one (the rows since), over %d refreshes each\n",
        qPrintable(parser.value("label")), candidates, figures.rows, first, later, refreshes);
    // A negative figure marks a measurement that failed, so it becomes the exit code although the
    // line above has been printed.
    return first < 0 || later < 0 ? 1 : 0;
}
