/*
 * Sends packets of row changes to a running server through the fixture's wire client and checks
 * how they land in the database. A packet goes out with apply; the reply says whether it
 * committed, which changes failed, by their position counted from 0, and which row ids the inserts
 * received. The tests then read the tables back with all() to compare what is stored with what the
 * reply claimed. They cover packets with failing rows, rows without a key, values and field names
 * that are refused, and packets sent by several threads at once. The macro at the end runs them on
 * both backends.
 */
#include "ServerFixture.h"
#include "ServersDatabase.h"
#include "TestRows.h"

#include <atomic>
#include <QCborStreamWriter>
#include <QDateTime>
#include <thread>
#include <vector>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// Adds one read-back helper to the fixture, whose client and server the tests use directly.
class ServerApplyTest : public ServerFixture
{
protected:
    // Reads a whole table through the given provider. The table name is pasted into the statement,
    // so pass plain literals. A failed read is recorded but doesn't end the test, which is why
    // callers assert the row count before they index into the rows.
    OpenReply all(const char *provider, const char *table)
    {
        // The names are fixed ASCII text, so the Latin-1 conversions lose nothing.
        const auto answer = client->open(QString::fromLatin1(provider),
                                         QStringLiteral("Select * from %1").arg(QLatin1String(table)));
        EXPECT_TRUE(answer.ok()) << answer.error.message.toStdString();
        return answer.reply;
    }
};

TEST_P(ServerApplyTest, InsertsModificationsAndDeletionsInOneTransaction)
{
    // Two users to start from; the row counts further down build on them.
    auto seeded = client->apply(
        QStringLiteral("ExamUserProvider"),
        {WireTestClient::insert(row({{"userid", "t01"}, {"username", "王老師"}, {"usertype", "2"}})),
         WireTestClient::insert(row({{"userid", "s01"}, {"username", "李同學"}, {"usertype", "1"}}))});
    ASSERT_TRUE(seeded.ok() && seeded.reply.committed) << seeded.error.message.toStdString();

    // The third change names a user that does not exist: it is reported and nothing commits.
    auto refused =
        client->apply(QStringLiteral("ExamUserProvider"),
                      {WireTestClient::insert(row({{"userid", "s02"}, {"username", "陳同學"}})),
                       WireTestClient::modify(row({{"userid", "t01"}}), row({{"email", "t01@example.edu"}})),
                       WireTestClient::remove(row({{"userid", "nobody"}})),
                       WireTestClient::modify(row({{"userid", "ghost"}}), row({{"email", "x"}}))});
    // The request itself succeeds although rows fail: ok() speaks of the exchange, committed of
    // the data.
    ASSERT_TRUE(refused.ok()) << refused.error.message.toStdString();
    EXPECT_FALSE(refused.reply.committed);
    // Both failing rows are reported, so the server went on after the first one. Positions count
    // from 0: the removal of nobody is change 2, the modification of ghost is change 3.
    ASSERT_EQ(refused.reply.errors.size(), 2);
    EXPECT_EQ(refused.reply.errors[0].change, 2);
    EXPECT_EQ(refused.reply.errors[1].change, 3);
    EXPECT_FALSE(refused.reply.errors[0].message.isEmpty());
    // Still the two seeded users: the insert of s02, valid in itself, was undone with the rest.
    EXPECT_EQ(all("ExamUserProvider", "ExamUser").rows.size(), 2);

    // The same packet without the bad rows applies as a whole.
    auto applied =
        client->apply(QStringLiteral("ExamUserProvider"),
                      {WireTestClient::insert(row({{"userid", "s02"}, {"username", "陳同學"}})),
                       WireTestClient::modify(row({{"userid", "t01"}}), row({{"email", "t01@example.edu"}})),
                       WireTestClient::remove(row({{"userid", "s01"}}))});
    ASSERT_TRUE(applied.ok() && applied.reply.committed) << applied.error.message.toStdString();
    EXPECT_TRUE(applied.reply.errors.isEmpty());
    const OpenReply users = all("ExamUserProvider", "ExamUser");
    // Two seeded, one inserted, one removed: 2 + 1 - 1 = 2.
    ASSERT_EQ(users.rows.size(), 2);
    // With s01 gone, s02 comes before t01; column 4 is the email that the modification set.
    EXPECT_EQ(users.rows[0][0].toString(), QStringLiteral("s02"));
    EXPECT_EQ(users.rows[1][4].toString(), QStringLiteral("t01@example.edu"));
}

TEST_P(ServerApplyTest, TwoIdenticalRowsOfAKeylessTableAreToldApart)
{
    // Fills the table's four fields, and is sent twice unchanged so that no value can tell the two
    // rows apart.
    const QVariantMap entry = row({{"Examid", 9},
                                   {"Userid", 5123},
                                   {"logkey", 123456},
                                   {"logdate", QDateTime::fromString("2024-03-01T10:00:00", Qt::ISODate)}});
    auto inserted = client->apply(QStringLiteral("DSPExamLog"),
                                  {WireTestClient::insert(entry), WireTestClient::insert(entry)});
    ASSERT_TRUE(inserted.ok() && inserted.reply.committed) << inserted.error.message.toStdString();
    ASSERT_EQ(inserted.reply.inserted.size(), 2);
    // The reply gives each inserted row its own id, the one thing in which the two differ.
    EXPECT_NE(inserted.reply.inserted[0].rowId, inserted.reply.inserted[1].rowId);

    OpenReply logs = all("DSPExamLog", "ExamLog");
    ASSERT_EQ(logs.rows.size(), 2);
    ASSERT_EQ(logs.rowIds.size(), 2);
    // Four fields, as many as were sent: the row id travels beside them in rowIds and is not shown
    // as a column.
    EXPECT_EQ(logs.fields.size(), 4);
    EXPECT_EQ(logs.rows[0], logs.rows[1]);

    // The old values match both rows, so the row id alone decides which one goes.
    auto removed =
        client->apply(QStringLiteral("DSPExamLog"), {WireTestClient::remove(entry, logs.rowIds[1])});
    ASSERT_TRUE(removed.ok() && removed.reply.committed) << removed.error.message.toStdString();
    logs = all("DSPExamLog", "ExamLog");
    // Comparing the whole list proves two things: exactly one row is left, and it is the first one
    // inserted. It also ties the ids of the insert's reply to those of a later read.
    EXPECT_EQ(logs.rowIds, QVector<qint64>({inserted.reply.inserted[0].rowId}));

    // The row id of a row already gone matches nothing.
    auto again = client->apply(QStringLiteral("DSPExamLog"),
                               {WireTestClient::remove(entry, inserted.reply.inserted[1].rowId)});
    // A removal that matches no row is an error of that row, not of the request, and it keeps the
    // packet from committing.
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again.reply.committed);
    EXPECT_EQ(again.reply.errors.size(), 1);
}

TEST_P(ServerApplyTest, BadRowsAreReportedPerRow)
{
    // One change for each case, so exactly one error is expected. Among them, usertype "12" has
    // one character too many, and 40000 is above 32767, the largest smallint.
    struct Case
    {
        const char *what;
        const char *provider;
        Change change;
        const char *named; // in the message
    };
    // Joined from pieces because a plain C string would end at the NUL and send just the first
    // letter.
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // Both backends refuse each of these the same way, before the database sees it.
    const Case cases[] = {
        {"over-long value", "ExamUserProvider",
         WireTestClient::insert(row({{"userid", "s03"}, {"usertype", "12"}})), "usertype"},
        {"no key", "ExamUserProvider",
         WireTestClient::modify(row({{"username", "x"}}), row({{"email", "y"}})), "userid"},
        {"text in an integer field", "ExamCheckProvider", WireTestClient::insert(row({{"Userid", "abc"}})),
         "Userid"},
        {"full-width digits", "ExamCheckProvider", WireTestClient::insert(row({{"Userid", "５１２３"}})),
         "Userid"},
        {"beyond a smallint", "XumexamidProvider", WireTestClient::insert(row({{"examtime", 40000}})),
         "examtime"},
        {"a NUL in text", "ExamUserProvider",
         WireTestClient::insert(row({{"userid", "s05"}, {"username", nul}})), "username"},
        {"a key that is no number", "ExamDeptProvider",
         WireTestClient::modify(row({{"id", "abc"}}), row({{"dept", "x"}})), "id"},
    };
    for (const Case &c : cases) {
        auto answer = client->apply(QString::fromLatin1(c.provider), {c.change});
        ASSERT_TRUE(answer.ok()) << c.what;
        EXPECT_FALSE(answer.reply.committed) << c.what;
        // Must be an ASSERT, as the next check reads errors[0].
        ASSERT_EQ(answer.reply.errors.size(), 1) << c.what;
        EXPECT_TRUE(answer.reply.errors[0].message.contains(QString::fromUtf8(c.named)))
            << c.what << ": " << answer.reply.errors[0].message.toStdString();
    }
    // The tables that the refused inserts were meant for must have stayed empty.
    EXPECT_TRUE(all("ExamUserProvider", "ExamUser").rows.isEmpty());
    EXPECT_TRUE(all("ExamCheckProvider", "ExamCheck").rows.isEmpty());
    EXPECT_TRUE(all("XumexamidProvider", "XumExamid").rows.isEmpty());

    // Tolerated errors, one of them the database's own (a second row with the same key), let the
    // rest commit, rows that build on the ones before included.
    auto tolerated =
        client->apply(QStringLiteral("ExamUserProvider"),
                      {WireTestClient::insert(row({{"userid", "s05"}})), cases[0].change,
                       WireTestClient::insert(row({{"userid", "s05"}})),
                       WireTestClient::modify(row({{"userid", "s05"}}), row({{"email", "s05@example.edu"}})),
                       WireTestClient::insert(row({{"userid", "s06"}}))},
                      2);
    // Up to two errors are allowed here. Change 1 (the over-long usertype) and change 2 (s05 a
    // second time) use them up, and changes 0, 3 and 4 still commit.
    ASSERT_TRUE(tolerated.ok());
    EXPECT_TRUE(tolerated.reply.committed);
    ASSERT_EQ(tolerated.reply.errors.size(), 2);
    EXPECT_EQ(tolerated.reply.errors[1].change, 2);
    const OpenReply users = all("ExamUserProvider", "ExamUser");
    // These are s05 and s06. The email on s05 shows that change 3, sent after both errors, found
    // the row that change 0 had inserted in the same packet.
    ASSERT_EQ(users.rows.size(), 2);
    EXPECT_EQ(users.rows[0][4].toString(), QStringLiteral("s05@example.edu"));
}

// A packet's inserts may reach the database together: each row still gets its own id, and a
// row the database refuses is named as when the rows run one by one.
TEST_P(ServerApplyTest, InsertsTogetherKeepEachRowsIdAndTheRefusedRow)
{
    QVector<Change> departments;
    for (const char *name : {"醫學系", "藥學系", "護理系", "牙醫系"})
        departments << WireTestClient::insert(row({{"dept", name}}));
    const auto inserted = client->apply(QStringLiteral("ExamDeptProvider"), departments);
    ASSERT_TRUE(inserted.ok() && inserted.reply.committed) << inserted.error.message.toStdString();
    ASSERT_EQ(inserted.reply.inserted.size(), 4);
    const OpenReply stored = all("ExamDeptProvider", "ExamDept");
    // Stored names by row id, so the check below doesn't depend on the order in which ids were
    // given out. trimmed() drops any padding a column of fixed width would add.
    QHash<qint64, QString> byId;
    for (const auto &r : stored.rows)
        byId.insert(r[0].toLongLong(), r[1].toString().trimmed());
    // Each entry pairs a row id with the position of its change. An id that isn't in the table
    // yields an empty name and fails the comparison.
    for (const InsertedRow &row : inserted.reply.inserted)
        EXPECT_EQ(byId.value(row.rowId), departments[row.change].newValues.value("dept").toString());

    // A database that takes each department once refuses the fourth row.
    {
        // Goes to the database directly, as the index is no packet's work. The block ends these
        // handles before the next packet is sent.
        const auto database = serversDatabase(*server);
        QSqlDatabase db;
        QString problem;
        ASSERT_TRUE(database->connection(&db, &problem)) << problem.toStdString();
        // Can be created because the four names stored so far differ.
        ASSERT_TRUE(Database::run(db, QStringLiteral("CREATE UNIQUE INDEX examdept_once ON examdept (dept)"),
                                  &problem))
            << problem.toStdString();
    }
    QVector<Change> more;
    // The fourth name is already stored from the first packet; the one after it is new and valid.
    for (const char *name : {"公衛系", "復健系", "營養系", "醫學系", "心理系"})
        more << WireTestClient::insert(row({{"dept", name}}));
    const auto refused = client->apply(QStringLiteral("ExamDeptProvider"), more);
    ASSERT_TRUE(refused.ok()) << refused.error.message.toStdString();
    EXPECT_FALSE(refused.reply.committed);
    ASSERT_EQ(refused.reply.errors.size(), 1);
    // Position 3, counted from 0, is the repeated name, even if all five reached the database in
    // one go.
    EXPECT_EQ(refused.reply.errors[0].change, 3);
    // The four rows of the first packet; none of the second's five remain.
    EXPECT_EQ(all("ExamDeptProvider", "ExamDept").rows.size(), 4);
}

// Fields are read against the catalogue before anything else: a name in any letter case is the
// field's, a field named twice or a field the table lacks refuses the whole packet, alike on both
// backends, and what a refusing database says never reaches the reply.
TEST_P(ServerApplyTest, APacketsFieldsAreTheCataloguesOrItIsRefused)
{
    // One map with a name given twice exactly as written, which no QVariantMap can hold.
    QByteArray exactTwice;
    {
        // Writes by hand the map that packet() below gets from wire::encode: provider, command,
        // maxErrors and changes. The lengths are given up front, so each startMap number must
        // equal the pairs that follow.
        QCborStreamWriter w(&exactTwice);
        w.startMap(4);
        w.append(QLatin1String("provider"));
        w.append(QLatin1String("ExamScoreProvider"));
        w.append(QLatin1String("command"));
        w.append(QLatin1String(""));
        w.append(QLatin1String("maxErrors"));
        w.append(0);
        w.append(QLatin1String("changes"));
        w.startArray(1);
        w.startMap(3);
        w.append(QLatin1String("kind"));
        w.append(QLatin1String("insert"));
        w.append(QLatin1String("old"));
        w.startMap(0);
        w.endMap();
        w.append(QLatin1String("new"));
        // Counts two pairs although both have the same name; CBOR's writer doesn't compare keys.
        w.startMap(2);
        w.append(QLatin1String("score"));
        w.append(0);
        w.append(QLatin1String("score"));
        w.append(100);
        w.endMap();
        w.endMap();
        w.endArray();
        w.endMap();
    }
    // Holds encoded bytes and not a Change, so that the handwritten packet runs through the same
    // loop as the others.
    struct Case
    {
        const char *what;
        QByteArray body;
        const char *named;
    };
    // Packs a single change with an empty command and no tolerated errors.
    const auto packet = [](const char *provider, const Change &change) {
        return wire::encode(ApplyRequest{QString::fromLatin1(provider), QString(), 0, {change}});
    };
    const Case cases[] = {
        {"a score in two letter cases",
         packet("ExamScoreProvider", WireTestClient::insert(row(
                                         {{"Examid", 1}, {"Userid", "s01"}, {"Score", 0}, {"score", 100}}))),
         "named twice"},
        {"the user moved by a twin",
         packet("ExamScoreProvider", WireTestClient::modify(row({{"Examid", 1}, {"Userid", "s01"}}),
                                                            row({{"Userid", "s01"}, {"userid", "s02"}}))),
         "named twice"},
        {"a twin among the old values",
         packet("ExamUserProvider",
                WireTestClient::modify(row({{"userid", "s01"}, {"USERID", "t01"}}), row({{"email", "x"}}))),
         "named twice"},
        {"a name written twice alike", exactTwice, "named twice"},
        {"an unknown field",
         packet("ExamUserProvider", WireTestClient::insert(row({{"userid", "s04"}, {"nickname", "x"}}))),
         "nickname"},
        {"a look-alike name",
         packet("ExamUserProvider", WireTestClient::insert(row({{"userid", "s04"}, {"ｅｍａｉｌ", "x"}}))),
         "unknown field"},
    };
    for (const Case &c : cases) {
        QByteArray body;
        // Posted raw to see the status: unlike a bad value, which is reported per row in a
        // successful reply, a bad field name turns the whole request into a 400.
        EXPECT_EQ(client->post("/apply", c.body, &body), 400) << c.what;
        WireError error;
        QString problem;
        ASSERT_TRUE(wire::decode(body, &error, &problem)) << c.what;
        EXPECT_TRUE(error.message.contains(QLatin1String(c.named)))
            << c.what << ": " << error.message.toStdString();
    }
    EXPECT_TRUE(all("ExamScoreProvider", "ExamScore").rows.isEmpty());
    EXPECT_TRUE(all("ExamUserProvider", "ExamUser").rows.isEmpty());

    // Any letter case names the field, and the value lands in it.
    auto spelled =
        client->apply(QStringLiteral("ExamUserProvider"),
                      {WireTestClient::insert(row({{"USERID", "s01"}, {"EMail", "s01@example.edu"}}))});
    ASSERT_TRUE(spelled.ok() && spelled.reply.committed) << spelled.error.message.toStdString();
    // Uses value() at both levels, so a missing row shows as a failed comparison and not as an
    // index out of range.
    EXPECT_EQ(all("ExamUserProvider", "ExamUser").rows.value(0).value(4).toString(),
              QStringLiteral("s01@example.edu"));

    // The second row of one key is the database's to refuse; the reply says so in our words only.
    auto again =
        client->apply(QStringLiteral("ExamUserProvider"), {WireTestClient::insert(row({{"userid", "s01"}}))});
    ASSERT_TRUE(again.ok());
    ASSERT_EQ(again.reply.errors.size(), 1);
    // Compared for equality, so that text added from the database would fail the test.
    EXPECT_EQ(again.reply.errors[0].message,
              QStringLiteral("the database refused the values of this row of ExamUser"));
}

// Packets arriving together may share one commit; each still lands whole or not at all.
TEST_P(ServerApplyTest, ConcurrentPacketsEachCommitWholeOrNotAtAll)
{
    // Eight writers send ten packets each, with ten new users in a packet.
    const int writers = 8;
    const int rounds = 10;
    // A starting line: each thread counts itself in once its client exists and waits for the
    // others, so that the packets really overlap.
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread writes to its own slot, so no lock is
    // needed. The main thread reads the slots after the join.
    std::vector<QString> failures(writers);
    for (int w = 0; w < writers; ++w) {
        // Takes w by value, since the loop goes on changing it while the thread runs.
        threads.emplace_back([&, w] {
            WireTestClient writer(server->port());
            ++ready;
            while (ready < writers)
                std::this_thread::yield();
            for (int r = 0; r < rounds; ++r) {
                // User ids hold writer, round and row, such as u3-0-9, so packets of different
                // writers never clash over a key.
                QVector<Change> packet;
                for (int i = 0; i < 10; ++i)
                    packet << WireTestClient::insert(
                        row({{"userid", QStringLiteral("u%1-%2-%3").arg(w).arg(r).arg(i)}}));
                // The first writer's packets end with a row the database refuses: its key again.
                if (w == 0)
                    packet << packet.first();
                const auto answer = writer.apply(QStringLiteral("ExamUserProvider"), packet);
                // Writer 0 must see no commit and one error in every round, the others a commit
                // and no errors.
                const bool expected = answer.ok() && answer.reply.committed == (w != 0) &&
                                      answer.reply.errors.size() == (w == 0 ? 1 : 0);
                // Keeps a writer's first failure, as later ones may just follow from it.
                if (!expected && failures[w].isEmpty())
                    failures[w] = QStringLiteral("round %1: status %2, committed %3, %4 errors %5")
                                      .arg(r)
                                      .arg(answer.status)
                                      .arg(answer.reply.committed)
                                      .arg(answer.reply.errors.size())
                                      .arg(answer.error.message);
            }
        });
    }
    for (auto &t : threads)
        t.join();
    for (int w = 0; w < writers; ++w)
        EXPECT_TRUE(failures[w].isEmpty()) << "writer " << w << ": " << failures[w].toStdString();
    const OpenReply users = all("ExamUserProvider", "ExamUser");
    // 7 writers x 10 rounds x 10 rows = 700; writer 0 adds nothing.
    EXPECT_EQ(users.rows.size(), (writers - 1) * rounds * 10);
    // The count alone could hide a row of writer 0 that took the place of a lost one.
    for (const auto &user : users.rows)
        EXPECT_FALSE(user[0].toString().startsWith(QStringLiteral("u0-")))
            << user[0].toString().toStdString();
}

// Gives the tests above their parameter, the backend; a TEST_P without an instantiation doesn't
// run.
XUMEXAM_ON_BOTH_BACKENDS(ServerApplyTest);

} // namespace
