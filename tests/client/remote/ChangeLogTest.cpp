/*
 * Drives a client data set through edits, sends its change log with applyUpdates, and compares
 * what is left in the log and what the server then stores. The tests share one path: seed the
 * server, open a data set, edit it locally, apply, then read the server again through a separate
 * query so that the data set's own copy cannot hide a mistake. Opening has to come after seeding
 * and before any change meant to look like another user's, because the data set keeps the values
 * it read when it was opened.
 */
#include "RemoteFixture.h"

#include <functional>
#include <QDateTime>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The ordering puts u1 at record 0 and u2 after it, which the expected lists and record numbers
// below depend on.
const QString kUsers = QStringLiteral("Select * from ExamUser order by userid");

// Looks the row up by the userid it has now, so after a rename the next call must pass the new
// key. An ASSERT that fails here returns from this helper only; the calling test carries on.
void editField(ClientDataSet &users, const char *userid, const char *field, const QVariant &value)
{
    // Besides finding the row, this moves the cursor to it. The cursor is still there when the
    // helper returns, and callers rely on that when they call deleteRecord next.
    ASSERT_TRUE(users.locate(QStringLiteral("userid"), {QString::fromUtf8(userid)}));
    users.edit();
    ASSERT_TRUE(users.setValue(QString::fromLatin1(field), value)) << users.lastError().toStdString();
    ASSERT_TRUE(users.post());
}

// Leaves the cursor on the posted row, so a deleteRecord straight after it removes the new user.
void appendUser(ClientDataSet &users, const char *userid, const char *username)
{
    users.append();
    ASSERT_TRUE(users.setValue(QStringLiteral("userid"), QString::fromUtf8(userid)));
    ASSERT_TRUE(users.setValue(QStringLiteral("username"), QString::fromUtf8(username)));
    ASSERT_TRUE(users.post());
}

class ChangeLogTest : public RemoteFixture
{
protected:
    // u1 甲 and u2 乙, on the server and nothing else.
    void seedUsers()
    {
        // The tests loop over cases inside a single test body, so rows left by the previous case
        // have to go first, or inserting u1 again would be a duplicate key.
        ASSERT_TRUE(
            client->execute(QStringLiteral("ExamUserProvider"), QStringLiteral("delete from ExamUser")).ok());
        insertRows("ExamUserProvider", {row({{"userid", "u1"}, {"username", "甲"}, {"email", "a@x"}}),
                                        row({{"userid", "u2"}, {"username", "乙"}})});
    }

    // Gives the stored users as "userid:username" texts, such as "u1:甲", in userid order. The two
    // columns come from two runs of the same ordered query and are paired by position.
    QStringList serverUsers()
    {
        const QStringList ids = serverTexts("ExamUserProvider", kUsers, "userid");
        const QStringList names = serverTexts("ExamUserProvider", kUsers, "username");
        QStringList out;
        for (int i = 0; i < ids.size(); ++i)
            out << ids[i] + QLatin1Char(':') + names.value(i);
        return out;
    }
};

struct ChangeLogCase
{
    const char *name;
    std::function<void(ClientDataSet &)> edits;
    // Expected kinds in the order they are sent; the length is also the expected changeCount.
    QVector<ChangeKind> packet;
    QStringList serverAfterApply;
};

TEST_P(ChangeLogTest, TheLogHoldsOneChangePerRowInTheOrderTheyWereMade)
{
    const QVector<ChangeLogCase> cases{
        {"an insert then edited is one insert",
         [](ClientDataSet &users) {
             // The server has no u3 yet, so a separate modification would have nothing to act on.
             // The edit is folded into the pending insert, which goes out once with 丁.
             appendUser(users, "u3", "丙");
             editField(users, "u3", "username", QStringLiteral("丁"));
         },
         {ChangeKind::Insert},
         {QStringLiteral("u1:甲"), QStringLiteral("u2:乙"), QStringLiteral("u3:丁")}},
        {"an insert then deleted is nothing",
         [](ClientDataSet &users) {
             // The row exists in the data set alone, so deleting it takes the insert out of the
             // log and leaves nothing to send.
             appendUser(users, "u3", "丙");
             users.deleteRecord();
         },
         {},
         {QStringLiteral("u1:甲"), QStringLiteral("u2:乙")}},
        {"an edit then a delete deletes the original row",
         [](ClientDataSet &users) {
             // The deletion has to name the row by u1, the key the server knows. Sent with u7 it
             // would match nothing, and u1 would still be in the expected list.
             editField(users, "u1", "userid", QStringLiteral("u7"));
             users.deleteRecord();
         },
         {ChangeKind::Delete},
         {QStringLiteral("u2:乙")}},
        {"several edits are one modification",
         [](ClientDataSet &users) {
             // Three posts over two fields give one change, and the last username, 己, wins over 戊.
             // The email is changed as well but does not show in the server list, which has names
             // only.
             editField(users, "u1", "username", QStringLiteral("戊"));
             editField(users, "u1", "email", QStringLiteral("b@x"));
             editField(users, "u1", "username", QStringLiteral("己"));
         },
         {ChangeKind::Modify},
         {QStringLiteral("u1:己"), QStringLiteral("u2:乙")}},
        {"a deleted key inserted again goes after its deletion",
         [](ClientDataSet &users) {
             // Order matters here: with the insert sent first, u2 would still be on the server and
             // the new row would be refused as a duplicate.
             ASSERT_TRUE(users.locate(QStringLiteral("userid"), {QStringLiteral("u2")}));
             users.deleteRecord();
             appendUser(users, "u2", "新");
         },
         {ChangeKind::Delete, ChangeKind::Insert},
         {QStringLiteral("u1:甲"), QStringLiteral("u2:新")}},
        {"a renamed key reused by an insert goes after the rename",
         [](ClientDataSet &users) {
             // The rename has to free u1 before the insert takes it. Afterwards 甲 is found under
             // u9 and 庚 under u1.
             editField(users, "u1", "userid", QStringLiteral("u9"));
             appendUser(users, "u1", "庚");
         },
         {ChangeKind::Modify, ChangeKind::Insert},
         {QStringLiteral("u1:庚"), QStringLiteral("u2:乙"), QStringLiteral("u9:甲")}},
    };
    for (const ChangeLogCase &c : cases) {
        SCOPED_TRACE(c.name);
        seedUsers();
        auto users = openDataSet("ExamUserProvider", kUsers);
        c.edits(*users);
        QVector<ChangeKind> kinds;
        // The kinds are gathered before applying, because a successful apply empties the log.
        for (const Change &change : users->delta())
            kinds << change.kind;
        EXPECT_EQ(kinds, c.packet);
        EXPECT_EQ(users->changeCount(), c.packet.size());
        // The argument is the number of errors tolerated and the result is the number of rows
        // refused, so zero means the whole packet was stored.
        EXPECT_EQ(users->applyUpdates(0), 0) << users->lastError().toStdString();
        EXPECT_EQ(users->changeCount(), 0);
        EXPECT_EQ(serverUsers(), c.serverAfterApply);
    }
}

TEST_P(ChangeLogTest, ARefusedRowKeepsTheLogUnlessTheServerCommitted)
{
    seedUsers();
    auto users = openDataSet("ExamUserProvider", kUsers);
    // This change is acceptable by itself. It comes before the refused insert to show whether it
    // is kept or undone along with it.
    editField(*users, "u2", "username", QStringLiteral("改"));
    // u1 is already on the server, so this insert is refused there; the data set accepts the
    // duplicate locally without complaint.
    appendUser(*users, "u1", "重複");

    // No handler: the row stays in the log, and with no error tolerated nothing is stored.
    EXPECT_EQ(users->applyUpdates(0), 1);
    EXPECT_FALSE(users->lastError().isEmpty());
    // Both changes are still pending, the good one too, since its update was undone on the server
    // and must be sent again.
    EXPECT_EQ(users->changeCount(), 2);
    EXPECT_EQ(serverUsers(), (QStringList{QStringLiteral("u1:甲"), QStringLiteral("u2:乙")}));

    // Tolerating errors commits the good change; the refused insert stays.
    EXPECT_EQ(users->applyUpdates(-1), 1);
    EXPECT_EQ(users->changeCount(), 1);
    // The cursor is still on the appended row, which counts as inserted until the server accepts
    // it.
    EXPECT_EQ(users->updateStatus(), ClientDataSet::UpdateStatus::Inserted);
    EXPECT_EQ(serverUsers(), (QStringList{QStringLiteral("u1:甲"), QStringLiteral("u2:改")}));
}

struct ReconcileCase
{
    ReconcileAction action;
    // Read from the first row after the apply, which is where the edited row stands.
    QStringList rowAfter; // userid, username, email of the edited row
    // One means the edit is still waiting to be sent, zero that the action dropped it from the
    // log.
    int changesAfter;
};

// u1 is renamed onto u2's key, which the server refuses, after its email changed on the server.
TEST_P(ChangeLogTest, EachReconcileActionDoesWhatItSays)
{
    // Skip and Abort leave the row as edited. Merge keeps the edits but takes the server's new@x
    // for the untouched email. Correct puts in the handler's u3. Cancel goes back to the values
    // read at opening, including the outdated a@x, while Refresh takes the server's present row.
    // With a single error Skip and Abort look alike; the difference shows when a second error
    // follows.
    const QVector<ReconcileCase> cases{
        {ReconcileAction::Skip, {QStringLiteral("u2"), QStringLiteral("改"), QStringLiteral("a@x")}, 1},
        {ReconcileAction::Abort, {QStringLiteral("u2"), QStringLiteral("改"), QStringLiteral("a@x")}, 1},
        {ReconcileAction::Merge, {QStringLiteral("u2"), QStringLiteral("改"), QStringLiteral("new@x")}, 1},
        {ReconcileAction::Correct, {QStringLiteral("u3"), QStringLiteral("改"), QStringLiteral("a@x")}, 1},
        {ReconcileAction::Cancel, {QStringLiteral("u1"), QStringLiteral("甲"), QStringLiteral("a@x")}, 0},
        {ReconcileAction::Refresh, {QStringLiteral("u1"), QStringLiteral("甲"), QStringLiteral("new@x")}, 0},
    };
    for (const ReconcileCase &c : cases) {
        SCOPED_TRACE(int(c.action));
        seedUsers();
        auto users = openDataSet("ExamUserProvider", kUsers);
        // Done through the plain client after the data set was opened, so the data set still holds
        // a@x and the server has new@x. That difference is what separates Merge from Skip and
        // Refresh from Cancel.
        ASSERT_TRUE(client
                        ->apply(QStringLiteral("ExamUserProvider"),
                                {WireTestClient::modify(row({{"userid", "u1"}}), row({{"email", "new@x"}}))})
                        .reply.committed);
        editField(*users, "u1", "userid", QStringLiteral("u2"));
        // Two rows now carry the key u2. The search has to stop at the renamed one, which comes
        // first, so that both edits land on one row and make one change.
        editField(*users, "u2", "username", QStringLiteral("改"));

        // Copies are kept so the error can be examined after applyUpdates has returned. Each copy
        // is taken before the Correct branch writes u3 into the new values.
        QVector<ReconcileError> seen;
        users->onReconcileError = [&](ClientDataSet &, ReconcileError &error) {
            seen << error;
            if (c.action == ReconcileAction::Correct)
                error.newValues[users->fieldIndex(QStringLiteral("userid"))] = QStringLiteral("u3");
            return c.action;
        };
        // The count is one for every action, even Cancel and Refresh, which empty the log: it
        // tells how many rows were refused, not how many are still pending.
        EXPECT_EQ(users->applyUpdates(0), 1);
        ASSERT_EQ(seen.size(), 1);
        const ReconcileError &error = seen.first();
        const int userid = users->fieldIndex(QStringLiteral("userid"));
        const int email = users->fieldIndex(QStringLiteral("email"));
        EXPECT_EQ(error.kind, ChangeKind::Modify);
        EXPECT_FALSE(error.message.isEmpty());
        // A zero-based position, unlike recordNo, which starts at one.
        EXPECT_EQ(error.record, 0);
        EXPECT_EQ(error.originalValues[userid].toString(), QStringLiteral("u1"));
        EXPECT_TRUE(error.changed[userid]);
        // The flags mark fields edited in this data set. The email differs only because the
        // server's copy moved on, so it is not marked.
        EXPECT_FALSE(error.changed[email]);
        // The conflict values cover the whole row, indexed like the fields; the size is asserted
        // before one of them is read by index.
        ASSERT_EQ(error.conflictValues.size(), users->fieldCount());
        EXPECT_EQ(error.conflictValues[email].toString(), QStringLiteral("new@x"));

        users->first();
        EXPECT_EQ((QStringList{users->text(QStringLiteral("userid")), users->text(QStringLiteral("username")),
                               users->text(QStringLiteral("email"))}),
                  c.rowAfter);
        EXPECT_EQ(users->changeCount(), c.changesAfter);
        users->onReconcileError = nullptr;
        if (c.action == ReconcileAction::Correct) {
            // Correct only stores the new values in the log and does not send them in the same
            // apply. This second call, without a handler, sends u1 renamed to u3.
            EXPECT_EQ(users->applyUpdates(0), 0) << users->lastError().toStdString();
            EXPECT_EQ(serverUsers(), (QStringList{QStringLiteral("u2:乙"), QStringLiteral("u3:改")}));
        }
    }
}

TEST_P(ChangeLogTest, RowsGoneOnTheServerAndRefusedInsertsReachTheHandler)
{
    seedUsers();
    auto users = openDataSet("ExamUserProvider", kUsers);
    // The rows vanish after the data set has read them, so the edit and the deletion below both
    // aim at rows that are no longer there.
    ASSERT_TRUE(
        client->execute(QStringLiteral("ExamUserProvider"), QStringLiteral("delete from ExamUser")).ok());
    editField(*users, "u1", "username", QStringLiteral("改"));
    ASSERT_TRUE(users->locate(QStringLiteral("userid"), {QStringLiteral("u2")}));
    users->deleteRecord();

    // Abort leaves the second error unhandled.
    int calls = 0;
    users->onReconcileError = [&](ClientDataSet &, ReconcileError &error) {
        ++calls;
        EXPECT_EQ(error.message, QStringLiteral("Record not found or changed by another user"));
        // There is no server row left to compare with, so the values are empty rather than a row
        // of nulls. A handler has to test for this before indexing.
        EXPECT_TRUE(error.conflictValues.isEmpty());
        return ReconcileAction::Abort;
    };
    // Both rows count as refused although the handler is asked about just the first.
    EXPECT_EQ(users->applyUpdates(0), 2);
    EXPECT_EQ(calls, 1);
    // Nothing was dropped, so the next apply offers the same two changes to a new handler.
    EXPECT_EQ(users->changeCount(), 2);

    // Refresh of rows the server no longer has takes them out of the data set.
    QVector<ChangeKind> kinds;
    QVector<int> records;
    users->onReconcileError = [&](ClientDataSet &, ReconcileError &error) {
        kinds << error.kind;
        records << error.record;
        return ReconcileAction::Refresh;
    };
    EXPECT_EQ(users->applyUpdates(0), 2);
    EXPECT_EQ(kinds, (QVector<ChangeKind>{ChangeKind::Modify, ChangeKind::Delete}));
    // The edited row is still at position 0. The deleted one has no position in the data set any
    // more and is reported as -1.
    EXPECT_EQ(records, (QVector<int>{0, -1}));
    EXPECT_EQ(users->changeCount(), 0);
    EXPECT_EQ(users->recordCount(), 0);

    // A duplicate key on insert: no server values to show, the new row stays where it was.
    seedUsers();
    // The server has u1 again while the data set is empty, so the new row stands at position 0
    // here.
    appendUser(*users, "u1", "重複");
    ReconcileError refused;
    users->onReconcileError = [&](ClientDataSet &, ReconcileError &error) {
        refused = error;
        return ReconcileAction::Skip;
    };
    EXPECT_EQ(users->applyUpdates(0), 1);
    EXPECT_EQ(refused.kind, ChangeKind::Insert);
    EXPECT_EQ(refused.record, 0);
    EXPECT_TRUE(refused.conflictValues.isEmpty());
    EXPECT_EQ(refused.newValues[users->fieldIndex(QStringLiteral("username"))].toString(),
              QStringLiteral("重複"));
    EXPECT_EQ(users->changeCount(), 1);
}

TEST_P(ChangeLogTest, ANewExamIsFoundAgainByItsTickCountStamp)
{
    // An earlier exam uses up an id first, so the one assigned below can be told from the first id
    // of an empty table.
    insertRows("XumexamidProvider", {row({{"Teacherid", 1}, {"creatorid", 5123}})});
    const int stamp = 987654321;
    // The condition matches no exam; the query serves to open an empty data set with the table's
    // fields, ready for an append.
    auto exams =
        openDataSet("XumexamidProvider", QStringLiteral("Select * from xumexamid where (examid = -1)"));
    exams->append();
    ASSERT_TRUE(exams->setValue(QStringLiteral("Teacherid"), stamp));
    // The leading zero is lost on assignment, which is why the lookup below with 5123 finds the
    // row.
    ASSERT_TRUE(exams->setValue(QStringLiteral("creatorid"), QStringLiteral("05123")));
    ASSERT_TRUE(exams->setValue(QStringLiteral("coursename"), QStringLiteral("計算機概論")));
    ASSERT_TRUE(exams->post());
    ASSERT_EQ(exams->applyUpdates(0), 0) << exams->lastError().toStdString();
    // The server's id is already in the row after the apply, without reopening. It is kept to
    // compare with what the later query finds.
    const int assigned = exams->integer(QStringLiteral("examid"));

    exams->setCommandText(
        QStringLiteral("Select * from xumexamid where (Teacherid = :Q1) and (Creatorid = :Q2)"));
    exams->setParam(QStringLiteral("Q1"), stamp);
    exams->setParam(QStringLiteral("Q2"), QStringLiteral("5123"));
    ASSERT_TRUE(exams->open()) << exams->lastError().toStdString();
    ASSERT_EQ(exams->recordCount(), 1);
    EXPECT_GT(exams->integer(QStringLiteral("examid")), 1);
    EXPECT_EQ(exams->integer(QStringLiteral("examid")), assigned);
    EXPECT_EQ(exams->text(QStringLiteral("coursename")), QStringLiteral("計算機概論"));
}

TEST_P(ChangeLogTest, TwoIdenticalRowsOfAKeylessTableAreChangedOneAtATime)
{
    const QDateTime entered(QDate(2024, 3, 1), QTime(10, 0));
    const QVariantMap entry =
        row({{"Examid", 9}, {"Userid", 5123}, {"logdate", entered}, {"logkey", 123456}});
    // The same row twice: no visible field tells the two apart, so updating by values alone would
    // hit both.
    insertRows("DSPExamLog", {entry, entry});
    const QString command = QStringLiteral("Select * from ExamLog where (Examid = :Q1)");
    const QString keys = QStringLiteral("Select * from ExamLog order by logkey");
    auto logs = openDataSet("DSPExamLog", command, {Param{QStringLiteral("Q1"), 9}});
    ASSERT_EQ(logs->recordCount(), 2);

    logs->first();
    logs->edit();
    logs->setValue(QStringLiteral("logkey"), 222222);
    logs->post();
    ASSERT_EQ(logs->applyUpdates(0), 0) << logs->lastError().toStdString();
    // Exactly one of the two has changed. It does not matter which, since they started out equal.
    EXPECT_EQ(serverTexts("DSPExamLog", keys, "logkey"),
              (QStringList{QStringLiteral("123456"), QStringLiteral("222222")}));

    // The rows were not read again, so the last one is still the untouched 123456.
    logs->last();
    logs->deleteRecord();
    ASSERT_EQ(logs->applyUpdates(0), 0) << logs->lastError().toStdString();
    EXPECT_EQ(serverTexts("DSPExamLog", keys, "logkey"), QStringList{QStringLiteral("222222")});

    // A row inserted here is found again by the row id the server gave it.
    logs->append();
    logs->setValue(QStringLiteral("Examid"), 9);
    logs->setValue(QStringLiteral("logkey"), 333333);
    logs->post();
    ASSERT_EQ(logs->applyUpdates(0), 0) << logs->lastError().toStdString();
    // The same row is edited again without reopening, so the update depends on what the insert's
    // apply brought back.
    logs->edit();
    logs->setValue(QStringLiteral("logkey"), 444444);
    logs->post();
    ASSERT_EQ(logs->applyUpdates(0), 0) << logs->lastError().toStdString();
    EXPECT_EQ(serverTexts("DSPExamLog", keys, "logkey"),
              (QStringList{QStringLiteral("222222"), QStringLiteral("444444")}));
}

XUMEXAM_ON_BOTH_BACKENDS(ChangeLogTest);

} // namespace
