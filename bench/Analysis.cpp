// The item analysis of a large exam: its candidates' choice rows and click log seeded through the
// wire, then the correct-rate analysis and the item statistics timed through the analysis form's
// own use case, reading the rows apart from computing.

#include "CampusSeed.h"
#include "CandidateExam.h"
#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "ExamAnalysis.h"
#include "PaperVersion.h"
#include "ServiceKeyFile.h"
#include "statements/AdminStatements.h"

#include <cstdio>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>

using namespace xumexam;
using namespace xumexam::bench;

namespace {

// Seeds one exam through a running server, then times two analyses of it three times over and
// prints a RESULT line for each. run() sets the order: students and exam go in first, the item ids
// are read back because the answer and click rows refer to them, and those rows are written last.
// The analyses then work on the same data module that read the ids, now under the teacher's user
// id and role. A failed step, or statistics that count another number of candidates than were
// seeded, ends the run with exit code 1.
constexpr int kFirstUserid = 7000001;
constexpr int kExamid = 830001;
constexpr int kRepeats = 3;

// One item as read back; the id stays text here and becomes a number when the rows are built.
struct Key
{
    QString id;
    QString answer;
};

// The exam's item ids and keys, as the server numbered them.
bool readKeys(TCM1 &module, int examid, QVector<Key> *keys, QString *error)
{
    ClientDataSet &items = *module.CDSExamitem;
    if (!DataSetSteps::openWith(items, QLatin1String(statements::ExamitemOfExamById), {examid}, error))
        return false;
    // The key is trimmed so that padding around the stored value cannot upset the equality test in
    // seedSheets().
    for (items.first(); !items.eof(); items.next())
        *keys << Key{items.text(QStringLiteral("id")), items.text(QStringLiteral("Answer")).trimmed()};
    // The data set belongs to the module, which the analysis goes on using, so it is not left open
    // after the read.
    items.close();
    return true;
}

// Each candidate answers every item, right with a chance rising with his ability and falling with
// the item's difficulty, some blank; views every item once and every other item a second time;
// and sat one of the paper versions.
bool seedSheets(CampusSeed &seed, const QVector<Key> &keys, int candidates, QString *error)
{
    // The fixed seed makes the draws repeat: the same keys and number of candidates give the same
    // answers, clicks and versions, so two runs time the same data.
    QRandomGenerator random(19);
    const QStringList letters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                              QStringLiteral("D")};
    // The rows are gathered in memory and inserted after the loop. With 1000 candidates and 100
    // items that is 100,000 checks, 150,000 clicks and 1000 orders.
    QVector<QVariantMap> checks, clicks, orders;
    for (int c = 0; c < candidates; ++c) {
        const QString userid = QString::number(kFirstUserid + c);
        const double ability = random.generateDouble();
        for (int i = 0; i < keys.size(); ++i) {
            // Runs from 0 for the first item to just under 1 for the last: of 100 items, item 99
            // has 0.99.
            const double difficulty = double(i) / double(keys.size());
            const double draw = random.generateDouble();
            // With ability 0.5 and difficulty 0.5 the limit is 0.3 + 0.3 - 0.15 = 0.45: a draw
            // under 0.03 leaves a blank, one from there up to 0.45 gives the key, and a higher one
            // guesses a letter, which may still hit the key.
            const QString answer = draw < 0.03 ? QString()
                                   : draw < 0.3 + 0.6 * ability - 0.3 * difficulty
                                       ? keys.at(i).answer
                                       : letters.at(random.bounded(4));
            // A blank is a null string; it differs from a key that has text and so scores 0 with
            // "X".
            const bool right = answer == keys.at(i).answer;
            checks << QVariantMap{
                {QStringLiteral("ExamYear"), seed.year()},
                {QStringLiteral("ExamSemester"), seed.semester()},
                {QStringLiteral("Examid"), kExamid},
                {QStringLiteral("Userid"), kFirstUserid + c},
                {QStringLiteral("UserName"), QStringLiteral("考生%1").arg(c + 1)},
                {QStringLiteral("ExamitemID"), keys.at(i).id.toInt()},
                {QStringLiteral("StudAns"), answer},
                {QStringLiteral("Answer"), keys.at(i).answer},
                {QStringLiteral("Score"), right ? 1 : 0},
                {QStringLiteral("Result"), right ? QStringLiteral("O") : QStringLiteral("X")}};
            // Items at even positions get one click row and those at odd positions two, each with
            // its own random time.
            for (int view = 0; view < 1 + i % 2; ++view)
                clicks << QVariantMap{{QStringLiteral("Examid"), kExamid},
                                      {QStringLiteral("id"), keys.at(i).id.toInt()},
                                      {QStringLiteral("userid"), userid},
                                      {QStringLiteral("clicktime"), random.bounded(5000, 200000)},
                                      {QStringLiteral("Ans"), answer},
                                      {QStringLiteral("SAns"), keys.at(i).answer}};
        }
        // The upper bound of bounded() is excluded, so the + 1 lets the last version be drawn too.
        orders << QVariantMap{{QStringLiteral("Examid"), kExamid},
                              {QStringLiteral("Userid"), userid},
                              {QStringLiteral("OrderSequence"), random.bounded(1, PaperVersion::Count + 1)}};
    }
    return seed.insert("ExamCheckProvider", checks, error) && seed.insert("DSPExamClick", clicks, error) &&
           seed.insert("DSPExamOrderSequence", orders, error);
}

// The total comes from the caller's clock, the read and compute parts from the analysis itself, so
// the two parts need not add up to the total.
void print(const char *what, int repeat, qint64 totalMs, const ExamAnalysis::ReadTimes &times,
           const QString &label)
{
    std::printf("RESULT %s %-18s run %d  total %6lld ms  read %6lld ms  compute %6lld ms\n",
                qPrintable(label), what, repeat, qlonglong(totalMs), qlonglong(times.readMs),
                qlonglong(times.computeMs));
    std::fflush(stdout);
}

int run(const CandidateSetup &setup, int candidates, int items, const QString &label)
{
    CampusSeed seed(setup.host, setup.port, setup.serviceKey);
    CampusExam exam;
    QString error;
    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<TCM1> module = moduleFor(setup);
    QVector<Key> keys;
    // The chain stops at the first failure, with its reason in error. Its order matters:
    // readKeys() needs the seeded exam, and seedSheets() needs the keys.
    if (!seed.seedStudents(kFirstUserid, candidates, &error) ||
        !seed.seedExam(kExamid, QDateTime::currentDateTime().addSecs(-7200), &exam, &error, items) ||
        !readKeys(*module, kExamid, &keys, &error) || !seedSheets(seed, keys, candidates, &error)) {
        std::fprintf(stderr, "xumexam-analysis: %s\n", qPrintable(error));
        return 1;
    }
    // The item count printed is the number of keys read back, not the number asked for on the
    // command line.
    std::printf("seeded %d candidates x %lld items in %.1f s\n", candidates, qlonglong(keys.size()),
                double(clock.elapsed()) / 1000);
    // The teacher who set the exam.
    module->UserID = QStringLiteral("2100001");
    // User and role are set before the analysis is built on this module and asks for its exams.
    module->UserRole = 2;
    Settings settings(settingsFile(setup));
    CandidateWorkstation workstation(settings);
    ExamAnalysis analysis({*module, settings, workstation});
    const ExamAnalysis::Exams exams = analysis.exams();
    if (exams.step != ExamAnalysis::Done || exams.exams.isEmpty()) {
        std::fprintf(stderr, "xumexam-analysis: no exam listed %s\n", qPrintable(exams.message));
        return 1;
    }
    // A reference into exams, which therefore has to live until the loop is done.
    const ExamAnalysis::Exam &chosen = exams.exams.first();
    for (int repeat = 1; repeat <= kRepeats; ++repeat) {
        clock.restart();
        const ExamAnalysis::Analysis rates = analysis.correctRates(chosen);
        // lastTimes() is asked right after each analysis, before the next one runs, so the parts
        // belong to the total beside them.
        print("correct rates", repeat, clock.elapsed(), analysis.lastTimes(), label);
        clock.restart();
        const ExamAnalysis::Statistics statistics = analysis.statistics(chosen);
        print("item statistics", repeat, clock.elapsed(), analysis.lastTimes(), label);
        // Checked after printing, so a failing repeat still shows its figures. An empty report or
        // a wrong candidate count means the times do not stand for the full work.
        if (rates.step != ExamAnalysis::Done || rates.rates.report.isEmpty() ||
            statistics.step != ExamAnalysis::Done || statistics.result.candidates != candidates) {
            std::fprintf(stderr, "xumexam-analysis: %s%s\n", qPrintable(rates.message),
                         qPrintable(statistics.message));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The item analysis of a large exam against xumexam-server"));
    parser.addHelpOption();
    parser.addOptions({
        {"server", "host:port of the server.", "address"},
        {"candidates", "Candidates who handed in.", "n", "1000"},
        {"items", "Choice items of the exam.", "n", "100"},
        {"folder", "An empty folder for the workstation's files.", "path"},
        {"label", "What the figures are of.", "text"},
        {"service-key-file", "The server's service key file: the seeding and the teacher's calls carry it.",
         "file"},
    });
    parser.process(app);
    const QStringList address = parser.value("server").split(QLatin1Char(':'));
    QString serviceKey, error;
    // The address must split into exactly two parts, so a host without a port is refused. The key
    // file is read last, when the other options are there.
    if (address.size() != 2 || parser.value("folder").isEmpty() ||
        !ServiceKeyFile::read(parser.value("service-key-file"), &serviceKey, &error)) {
        std::fprintf(stderr, "xumexam-analysis: --server, --folder and --service-key-file are needed %s\n",
                     qPrintable(error));
        return 2;
    }
    // Filled by position, so the values must keep the order of the fields in CandidateSetup.
    const CandidateSetup setup{address.at(0), address.at(1).toInt(), parser.value("folder"), 60, 30,
                               serviceKey};
    // The data module's own start-up reads the program's settings and workstation once.
    CandidateExam::installProgramDefaults(setup);
    return run(setup, parser.value("candidates").toInt(), parser.value("items").toInt(),
               parser.value("label"));
}
