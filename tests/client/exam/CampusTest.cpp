/*
 * Runs two servers on one PostgreSQL database and checks that they serve an exam as one:
 * candidates at either server leave one set of rows each, and a session carries on when its server
 * stops. A candidate goes through listing, selection, loading and consent in enterExam(), backs up
 * answers through an AnswerBackup and ends with handIn(). Each workstation is a TCM1 of its own
 * and keeps the loaded paper between these steps. The results are then read from the tables with
 * ofExam().
 */
#include "AnswerBackup.h"
#include "Consent.h"
#include "ConsentFixture.h"
#include "ExamListing.h"
#include "HandInPaper.h"
#include "HandInUpload.h"
#include "PaperHandIn.h"
#include "PaperLoad.h"
#include "PaperSelection.h"

#include "text/TextFile.h"

#include <QRegularExpression>
#include <QSet>
#include <QSettings>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// A campus: a second server in front of the same PostgreSQL database as the fixture's, and a
// workstation connected to each.
class CampusTest : public ConsentFixture
{
protected:
    void SetUp() override
    {
        ConsentFixture::SetUp();
        // The base set-up may skip or fail, and then there is no server to put a second one
        // beside.
        if (IsSkipped() || HasFatalFailure())
            return;
        second = TestServer::besides(*server);
        QString error;
        // The clock starts at 09:00 and the exam below at 08:55, so it has begun when a candidate
        // enters and consent leads straight to the start.
        ASSERT_TRUE(second->start({"--clock-start", "2024-02-01T09:00:00"}, &error)) << error.toStdString();
        other = std::make_unique<TCM1>();
        // Both workstations report a failed update through the fixture's handler.
        other->showUpdateError = module->showUpdateError;
        pointAt(*other, second->port());
        examid = addExam(at(8, 55));
        addItems(examid, {{"第一題", 1, 2, 3, 4}, {"第二題", 2, 3, 4, 1}, {"第三題", 3, 4, 1, 2}});
    }

    // Taken down in reverse: the workstation before the server it is connected to, and both before
    // the base class clears up what they share.
    void TearDown() override
    {
        other.reset();
        second.reset();
        ConsentFixture::TearDown();
    }

    static void pointAt(TCM1 &workstation, int port)
    {
        // The hook runs only when a connection is made, so an open one has to be closed first or
        // the workstation would stay with its old server. The port is captured by value because
        // the hook outlives this call.
        workstation.SQLConnection1->close();
        workstation.SQLConnection1->beforeConnect = [port](RemoteConnection &connection) {
            connection.params() = QStringList{"HostName=127.0.0.1", QStringLiteral("port=%1").arg(port)};
        };
    }

    // Settings and fake workstation are shared; only the module differs, so moving the fake clock
    // would move it for both candidates.
    UseCaseContext contextOf(TCM1 &workstation)
    {
        return UseCaseContext{workstation, environment->settings(), environment->workstation()};
    }

    // The candidate from the listing to the paper on screen, every answer backed up.
    void sitDown(TCM1 &workstation, const char *userid, const QString &answer)
    {
        enterExam(workstation, userid);
        // An ASSERT in enterExam() ends only that function; without this check the backup would be
        // opened for a paper that was never loaded.
        if (HasFatalFailure())
            return;
        AnswerBackup backup(contextOf(workstation));
        QString failure;
        ASSERT_TRUE(backup.open(true, false, false, &failure)) << failure.toStdString();
        // Position 2 is the last of three, so its choice sends the two before it as well and
        // nothing is left waiting.
        for (int position = 0; position < 3; ++position)
            backup.choice(position, 3, itemIdAt(workstation, position), answer);
        EXPECT_EQ(backup.waitingChoices(), 0);
    }

    // The candidate from the listing to the paper on screen.
    void enterExam(TCM1 &workstation, const char *userid)
    {
        openSession(QString::fromLatin1(userid), 1, &workstation);
        workstation.UserID = QString::fromLatin1(userid);
        workstation.UserName = QStringLiteral("考生");
        // Role 1 is the candidate. The backup passes over role 2, so another role here could leave
        // the tables empty without an error.
        workstation.UserRole = 1;
        workstation.ExamYear = 112;
        workstation.ExamSemester = 2;
        const UseCaseContext context = contextOf(workstation);
        // The steps run in the order of the real forms, each asserted before the next: the
        // selection supplies the course, type, year and semester for prepare(), and loadPaper()
        // follows only once a paper was drawn.
        ASSERT_EQ(ExamListing(context).list(false).step, ExamListing::Listed);
        const PaperSelection::Result chosen = PaperSelection(context).select(QString::number(examid), false);
        ASSERT_EQ(chosen.step, PaperSelection::Selected) << chosen.message.toStdString();
        PaperLoad load(context);
        ASSERT_EQ(load.prepare({chosen.course, chosen.type, QString::number(chosen.year),
                                QString::number(chosen.semester)},
                               false)
                      .step,
                  PaperLoad::Drawn);
        ASSERT_EQ(load.loadPaper().step, PaperLoad::Loaded);
        Consent consent(context);
        ASSERT_EQ(consent.checkWindow(false).step, Consent::Allowed);
        ASSERT_EQ(consent.recordEntry(false).step, Consent::StartAtOnce);
    }

    // Item ids are looked up in the loaded rows because their order on the paper depends on the
    // version drawn. This moves the current row of CDSExamitem, so it must not be called inside a
    // loop over the same rows.
    static int itemIdAt(TCM1 &workstation, int position)
    {
        ClientDataSet &items = *workstation.CDSExamitem;
        items.first();
        for (int i = 0; i < position; ++i)
            items.next();
        return items.integer(QStringLiteral("id"));
    }

    // Builds the paper from the loaded items with the same answer for each, keeping items and
    // answers in step: the answer at an index belongs to the item at that index.
    void handIn(TCM1 &workstation, const QString &answer)
    {
        HandInPaper paper;
        paper.hasChoice = true;
        ClientDataSet &items = *workstation.CDSExamitem;
        for (items.first(); !items.eof(); items.next()) {
            paper.items << HandInPaper::Item{items.integer(QStringLiteral("id")),
                                             items.text(QStringLiteral("Answer")),
                                             items.number(QStringLiteral("score")),
                                             0,
                                             {},
                                             {}};
            paper.answers << answer;
        }
        paper.examType = workstation.ExamType;
        // Has to come before the upload, which works on the frozen answers. In a repeated hand-in
        // the answers of the first one count.
        PaperHandIn(contextOf(workstation)).freezeAndReadKeys(&paper);
        HandInScoring::ChoiceScore choice;
        HandInScoring::FillScore fill;
        EXPECT_EQ(HandInUpload(contextOf(workstation), [] {}).upload(&paper, &choice, &fill).step,
                  HandInUpload::Uploaded);
    }

    // Reads one column of the exam's rows, for a single candidate if userid is given and for all
    // candidates if it is null. The second parameter is added together with its condition, so the
    // two always match.
    QVariantList ofExam(const char *provider, const char *table, const char *field,
                        const char *userid = nullptr)
    {
        QString command = QStringLiteral("Select * from %1 where Examid = :Q1").arg(QLatin1String(table));
        QVector<Param> params{{"Q1", examid}};
        if (userid) {
            command += QStringLiteral(" and Userid = :Q2");
            params << Param{"Q2", QString::fromLatin1(userid)};
        }
        return serverColumn(provider, command, field, params);
    }

    std::unique_ptr<TestServer> second;
    std::unique_ptr<TCM1> other;
    int examid = 0;
};

TEST_P(CampusTest, TwoServersServeOneExamTogether)
{
    sitDown(*module, "5001", "A");
    sitDown(*other, "5002", "B");
    handIn(*module, "A");
    handIn(*other, "B");
    // The proctor hands the first candidate's paper in again, from the other server; the answers
    // are those frozen at the first hand-in.
    pointAt(*module, second->port());
    // The items loaded from the first server are still on the workstation, so the paper can be
    // built again after the change of server.
    handIn(*module, "A");

    // The first candidate came through both servers and still counts once.
    EXPECT_EQ(ofExam("DSPExamLog", "ExamLog", "Userid").size(), 2);
    EXPECT_EQ(ofExam("DSPExamOrderSequence", "ExamOrderSequence", "Userid").size(), 2);
    EXPECT_EQ(ofExam("DSPExamBackupChoice", "ExamBackupChoice", "Ans", "5002"),
              QVariantList({"B", "B", "B"}));
    QStringList first;
    for (const QVariant &answer : ofExam("ExamCheckProvider", "ExamCheck", "StudAns", "5001"))
        first << answer.toString().trimmed();
    EXPECT_EQ(first, QStringList({"A", "A", "A"}))
        << "the repeat replaced the rows, wherever they were written";
    const QVariantList ids = ofExam("ExamCheckProvider", "ExamCheck", "Id");
    QSet<qlonglong> distinct;
    for (const QVariant &id : ids)
        distinct.insert(id.toLongLong());
    // Two candidates with three items each make six rows. Had the repeat added its rows instead of
    // replacing the old ones, there would be nine.
    EXPECT_EQ(ids.size(), 6);
    // The set drops duplicates, so it is as large as the list only if no id occurs twice.
    EXPECT_EQ(distinct.size(), 6) << "the servers never hand out the same id";
    EXPECT_EQ(ofExam("ExamScoreProvider", "ExamScore", "Userid").size(), 2);
}

// AP Server 1 and AP Server 2 on one port of two loopback addresses. The workstation's own server
// stops in the middle of the exam: its waiting backups, its next answers and its hand-in go to the
// other one, on the same session, and both sides say so.
TEST_P(CampusTest, ASessionWhoseServerStopsCarriesOnAtTheOther)
{
    // The setting below names a host but no port, so the standby has to listen on the first
    // server's port.
    auto standby = TestServer::besides(*server);
    QString error;
    ASSERT_TRUE(standby->start({"--clock-start", "2024-02-01T09:00:00", "--listen", "127.0.0.2", "--port",
                                QString::number(server->port())},
                               &error))
        << error.toStdString();
    // The temporary QSettings writes its value out when it is destroyed at the end of this
    // statement, before the workstation is built.
    QSettings(environment->filePath(), QSettings::IniFormat)
        .setValue(QStringLiteral("server/secondaryHost"), QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(TextFile::writeUtf8(
        environment->settings().workingFolder().filePath(QStringLiteral("ap.txt")), QStringLiteral("exam")));
    // Built only now, with the setting and the file in place: it connects by itself, as the next
    // check shows without any call to open.
    TCM1 workstation;
    workstation.showUpdateError = module->showUpdateError;
    ASSERT_TRUE(workstation.SQLConnection1->isConnected())
        << workstation.SQLConnection1->lastError().toStdString();
    EXPECT_EQ(workstation.ConnAP, QStringLiteral("AP Server 1"));
    QStringList moves;
    QObject::connect(workstation.SQLConnection1, &RemoteConnection::moved,
                     [&](const QString &from, const QString &to) { moves << from + " -> " + to; });

    const UseCaseContext context = contextOf(workstation);
    enterExam(workstation, "5003");
    AnswerBackup backup(context);
    ASSERT_TRUE(backup.open(true, false, false, &error)) << error.toStdString();
    // Neither the first nor the second of three items triggers a send, so both choices are still
    // on the workstation when its server stops.
    backup.choice(0, 3, itemIdAt(workstation, 0), QStringLiteral("D"));
    backup.choice(1, 3, itemIdAt(workstation, 1), QStringLiteral("C"));
    ASSERT_EQ(backup.waitingChoices(), 2);

    EXPECT_EQ(server->stop(), 0);
    // The last item triggers the send. It finds the first server gone, moves to the other and
    // takes all three choices along, with no pause as there is when no second server can be
    // reached.
    backup.choice(2, 3, itemIdAt(workstation, 2), QStringLiteral("B"));
    EXPECT_EQ(backup.waitingChoices(), 0) << "the answers waiting went to the other server at once";
    EXPECT_EQ(moves, QStringList({"127.0.0.1 -> 127.0.0.2"}));
    EXPECT_EQ(workstation.SQLConnection1->serverHost(), QStringLiteral("127.0.0.2"));
    // The standby's own log must name the user and the host the session came from; the address is
    // left open.
    const QRegularExpression logged(QStringLiteral("session-moved user=5003 address=\\S+ from=127.0.0.1"));
    EXPECT_TRUE(standby->readOutput().contains(logged)) << standby->output().toStdString();

    // The first server back does not move the session again: it stays where it went.
    ASSERT_TRUE(server->start(
        {"--clock-start", "2024-02-01T09:00:00", "--port", QString::number(standby->port())}, &error))
        << error.toStdString();
    // Every item is handed in as B while the backups hold D, C and B, so the checks below can tell
    // the two tables' contents apart.
    handIn(workstation, "B");
    // Still the single move from before: the hand-in used the second server although the first was
    // back.
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(ofExam("DSPExamBackupChoice", "ExamBackupChoice", "Ans", "5003"),
              QVariantList({"D", "C", "B"}));
    QStringList handedIn;
    for (const QVariant &answer : ofExam("ExamCheckProvider", "ExamCheck", "StudAns", "5003"))
        handedIn << answer.toString().trimmed();
    EXPECT_EQ(handedIn, QStringList({"B", "B", "B"}));
    EXPECT_EQ(ofExam("ExamScoreProvider", "ExamScore", "Userid", "5003").size(), 1);

    // Outside a session the server choice alone decides: a stopped AP Server 1 is an error.
    workstation.SQLConnection1->forgetSession();
    workstation.SQLConnection1->close();
    EXPECT_EQ(server->stop(), 0);
    // The standby is still running, so this failure shows that only a session may move over.
    EXPECT_FALSE(workstation.SQLConnection1->setConnected(true));
    // The error names the first host, the one the server choice points to, and not the standby.
    EXPECT_TRUE(workstation.SQLConnection1->lastError().contains(QLatin1String("127.0.0.1")));
    EXPECT_EQ(moves.size(), 1);
    // Started again so that the fixture's server is running when TearDown begins.
    ASSERT_TRUE(server->start(
        {"--clock-start", "2024-02-01T09:00:00", "--port", QString::number(standby->port())}, &error))
        << error.toStdString();
}

// One PostgreSQL behind many servers is the campus layout; SQLite serves one room from one server.
INSTANTIATE_TEST_SUITE_P(Backends, CampusTest, ::testing::Values(Backend::Postgres), backendName);

} // namespace
