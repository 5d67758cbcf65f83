/*
 * Checks the client data set against a running server on both backends: field lists, value
 * conversion, cursor movement, ordering, filtering, events, signals and error handling. Tests
 * usually insert rows through a provider, open a data set with a command and change it locally.
 * Edits are posted into the data set first and reach the server only with applyUpdates, so several
 * tests read the server separately to confirm what was stored. Failures are reported by return
 * values together with lastError, which is why both are checked.
 */
#include "Catalogue.h"
#include "RemoteFixture.h"

#include <QDateTime>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class ClientDataSetTest : public RemoteFixture
{
protected:
    // The date is a QVariant so that a row can be given a null one. The stamp identifies each row
    // in the ordering results.
    QVariantMap exam(int teacherStamp, const QVariant &date, int year, int semester)
    {
        return row(
            {{"Teacherid", teacherStamp}, {"examdate", date}, {"examyear", year}, {"Semester", semester}});
    }
};

TEST_P(ClientDataSetTest, FieldsAreTheCataloguesAndServerOnlyColumnsNeverShow)
{
    for (const QString &provider : Catalogue::providers()) {
        SCOPED_TRACE(provider.toStdString());
        const TableDef *table = Catalogue::tableForProvider(provider);
        auto dataSet =
            openDataSet(provider.toLatin1().constData(), QStringLiteral("Select * from %1").arg(table->name));
        QStringList names;
        for (int i = 0; i < dataSet->fieldCount(); ++i)
            names << dataSet->fieldDef(i).name;
        QStringList expected;
        for (const FieldDef &f : table->fields)
            expected << f.name;
        // Comparing whole lists checks the order of the columns as well as their names.
        EXPECT_EQ(names, expected);
        if (table->hasHiddenRowId()) {
            // A negative index means the data set has no such field.
            EXPECT_LT(dataSet->fieldIndex(table->hiddenRowId), 0);
        }
    }
    // The server can still sort by the row id even though the client has no field for it.
    auto choices =
        openDataSet("DSPExamBackupChoice", QStringLiteral("Select * from ExamBackupChoice order by BID"));
    EXPECT_LT(choices->fieldIndex(QStringLiteral("BID")), 0);
    EXPECT_EQ(choices->fieldIndex(QStringLiteral("userid")), 1);
}

TEST_P(ClientDataSetTest, AssignedValuesTakeTheFieldsTypeAndWidth)
{
    auto depts = openDataSet("ExamDeptProvider", QStringLiteral("Select * from ExamDept"));
    EXPECT_FALSE(depts->setValue(QStringLiteral("dept"), QStringLiteral("x"))); // not editing
    depts->append();
    const QString longName = QString(35, QChar(0x5B78)); // 學 × 35
    // Names match regardless of case: set as DEPT here, read as dept below. The text of 35
    // characters is cut to 30 and the call still succeeds, so a caller gets no sign of the cut.
    // The width counts characters, not bytes.
    ASSERT_TRUE(depts->setValue(QStringLiteral("DEPT"), longName));
    EXPECT_EQ(depts->text(QStringLiteral("dept")), longName.left(30));
    // The id is refused because the server assigns it. After applyUpdates it appears in the local
    // row without reopening, as the comparison with the server's id shows.
    EXPECT_FALSE(depts->setValue(QStringLiteral("id"), 5));
    EXPECT_FALSE(depts->setValue(QStringLiteral("nosuchfield"), 5));
    ASSERT_TRUE(depts->post());
    ASSERT_EQ(depts->applyUpdates(0), 0) << depts->lastError().toStdString();
    EXPECT_EQ(serverTexts("ExamDeptProvider", QStringLiteral("Select * from ExamDept"), "dept"),
              QStringList{longName.left(30)});
    const QStringList ids = serverTexts("ExamDeptProvider", QStringLiteral("Select * from ExamDept"), "id");
    EXPECT_EQ(depts->text(QStringLiteral("id")), ids.value(0));

    auto staged = openDataSet("TempExamProvider", QStringLiteral("Select * from TempExam"));
    staged->append();
    // Text is converted to the field's own type, so 05123 becomes the integer 5123 and loses its
    // leading zero.
    EXPECT_TRUE(staged->setValue(QStringLiteral("creatorid"), QStringLiteral("05123")));
    EXPECT_EQ(staged->value(QStringLiteral("creatorid")), QVariant(qint64(5123)));
    EXPECT_TRUE(staged->setValue(QStringLiteral("score"), QStringLiteral("2.5")));
    EXPECT_EQ(staged->number(QStringLiteral("score")), 2.5);
    // An empty text clears this field to null instead of storing a value.
    EXPECT_TRUE(staged->setValue(QStringLiteral("examid"), QString()));
    EXPECT_TRUE(staged->value(QStringLiteral("examid")).isNull());
    // Text that cannot be converted is refused and explained in lastError.
    EXPECT_FALSE(staged->setValue(QStringLiteral("isimage"), QStringLiteral("abc")));
    EXPECT_FALSE(staged->lastError().isEmpty());
}

TEST_P(ClientDataSetTest, FixedTextReadsPaddedToItsWidthAsStored)
{
    insertRows("ExamCheckProvider",
               {row({{"Examid", 5}, {"Userid", 5123}, {"UserName", "王小明"}, {"StudAns", "A"}})});
    const QString command = QStringLiteral("Select * from ExamCheck where Examid = :Q1");
    auto checks = openDataSet("ExamCheckProvider", command, {{"Q1", 5}});
    ASSERT_EQ(checks->recordCount(), 1);
    // The server sends it without the blanks; the field has them as the database keeps it.
    EXPECT_EQ(checks->text(QStringLiteral("UserName")), QStringLiteral("王小明       "));
    EXPECT_EQ(checks->text(QStringLiteral("StudAns")), QStringLiteral("A"));
    // Null stays null and is not turned into blanks.
    EXPECT_TRUE(checks->value(QStringLiteral("Answer")).isNull());

    // An edit made here goes back and reads padded again.
    checks->edit();
    ASSERT_TRUE(checks->setValue(QStringLiteral("UserName"), QStringLiteral("李四")));
    ASSERT_TRUE(checks->post());
    ASSERT_EQ(checks->applyUpdates(0), 0) << checks->lastError().toStdString();
    // Reopening reads the row from the server again, so the padding below belongs to the stored
    // value and not to the local edit.
    ASSERT_TRUE(checks->open()) << checks->lastError().toStdString();
    EXPECT_EQ(checks->text(QStringLiteral("UserName")), QStringLiteral("李四        "));
}

TEST_P(ClientDataSetTest, CursorWalksTheRowsAndLocateFindsThem)
{
    insertRows("ExamUserProvider", {row({{"userid", "s001"}, {"username", "Amy"}, {"usertype", "1"}}),
                                    row({{"userid", "s002"}, {"username", "Bob"}, {"usertype", "1"}}),
                                    row({{"userid", "t001"}, {"username", "amy"}, {"usertype", "2"}})});
    auto users = openDataSet("ExamUserProvider", QStringLiteral("Select * from ExamUser order by userid"));
    ASSERT_EQ(users->recordCount(), 3);
    EXPECT_TRUE(users->bof());
    EXPECT_FALSE(users->eof());
    QStringList walked;
    // eof turns true when next() is tried on the last row, not on reaching it, so the loop visits
    // all three rows. The cursor stays on row 3, and prior() then goes to row 2.
    for (users->first(); !users->eof(); users->next())
        walked << users->text(QStringLiteral("userid"));
    EXPECT_EQ(walked, (QStringList{QStringLiteral("s001"), QStringLiteral("s002"), QStringLiteral("t001")}));
    EXPECT_EQ(users->recordNo(), 3);
    users->prior();
    EXPECT_EQ(users->recordNo(), 2);
    users->first();
    // Stepping back from the first row sets bof and leaves the cursor on row 1.
    users->prior();
    EXPECT_TRUE(users->bof());
    EXPECT_EQ(users->recordNo(), 1);

    // Judging by the cases, the first option ignores case and the second accepts the start of a
    // value. Several fields are separated by semicolons and must all match.
    struct LocateCase
    {
        const char *fields;
        QVariantList values;
        ClientDataSet::LocateOptions options;
        int recordNo; // 0: not found
    };
    // With case ignored, amy fits rows 1 and 3, and the user type decides: 1 gives row 1 and "2"
    // gives row 3. The number 1 matches the stored text "1". The key t finds t001 only when
    // partial matches are allowed.
    const QVector<LocateCase> cases{
        {"userid", {QStringLiteral("s002")}, {}, 2},
        {"USERNAME", {QStringLiteral("amy")}, {}, 3},
        {"username", {QStringLiteral("AMY")}, {true, false}, 1},
        {"username;usertype", {QStringLiteral("amy"), 1}, {true, false}, 1},
        {"username;usertype", {QStringLiteral("amy"), QStringLiteral("2")}, {true, false}, 3},
        {"userid", {QStringLiteral("t")}, {false, true}, 3},
        {"userid", {QStringLiteral("t")}, {}, 0},
        {"userid", {QStringLiteral("x")}, {false, true}, 0},
    };
    for (const LocateCase &c : cases) {
        SCOPED_TRACE(c.fields);
        // Starting each case on row 2 shows that a failed search leaves the cursor alone, and that
        // a search also finds row 1, which lies before the cursor.
        users->setRecordNo(2);
        EXPECT_EQ(users->locate(QString::fromLatin1(c.fields), c.values, c.options), c.recordNo != 0);
        EXPECT_EQ(users->recordNo(), c.recordNo != 0 ? c.recordNo : 2);
    }
    // An unknown field returns false like a plain miss, but it also sets lastError.
    EXPECT_FALSE(users->locate(QStringLiteral("nosuchfield"), {1}));
    EXPECT_FALSE(users->lastError().isEmpty());

    auto none =
        openDataSet("ExamUserProvider", QStringLiteral("Select * from ExamUser where userid = 'nobody'"));
    // An empty result is at both ends at once, its record number is 0 and reading a field gives
    // null.
    EXPECT_TRUE(none->eof() && none->bof() && none->isEmpty());
    EXPECT_EQ(none->recordNo(), 0);
    EXPECT_TRUE(none->value(QStringLiteral("userid")).isNull());
}

TEST_P(ClientDataSetTest, OrdersByOneOrTwoFieldsStablyWithNullsFirst)
{
    const QDateTime early(QDate(2024, 1, 10), QTime(9, 0));
    const QDateTime late(QDate(2024, 6, 1), QTime(13, 0));
    insertRows("XumexamidProvider",
               {exam(1, late, 113, 1), exam(2, early, 112, 2), exam(3, QVariant(), 113, 2),
                exam(4, late, 112, 1), exam(5, early, 113, 1)});
    auto exams =
        openDataSet("XumexamidProvider", QStringLiteral("Select * from XumExamid order by Teacherid"));
    // Puts the cursor on stamp 4, which the loop below expects to stay current through every
    // reordering.
    exams->setRecordNo(4);

    struct OrderCase
    {
        const char *index;
        QStringList stamps;
    };
    // By date, the null of 3 comes first, then the early 2 and 5, then the late 1 and 4. Ties keep
    // the order in which the rows were opened, not that of the previous index: semester and date
    // put 1 before 4, although the index before it had 4 first. An empty index restores the opened
    // order.
    const QVector<OrderCase> cases{
        {"Examdate", {"3", "2", "5", "1", "4"}},
        {"ExamYear;Semester", {"4", "2", "1", "5", "3"}},
        {"semester;examdate", {"5", "1", "4", "3", "2"}},
        {"", {"1", "2", "3", "4", "5"}},
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(exams->setIndexFieldNames(QString::fromLatin1(c.index)));
        EXPECT_EQ(column(*exams, "Teacherid"), c.stamps);
        EXPECT_EQ(exams->integer(QStringLiteral("Teacherid")), 4); // the cursor stays on its row
    }
    // One unknown name refuses the whole list. The ordering was empty after the last case and
    // stays so, which shows that the valid first field was not taken either.
    EXPECT_FALSE(exams->setIndexFieldNames(QStringLiteral("examyear;nosuchfield")));
    EXPECT_TRUE(exams->indexFieldNames().isEmpty());

    // A row posted under an ordering moves to its place and the cursor goes with it.
    exams->setIndexFieldNames(QStringLiteral("Examdate"));
    // The first row is stamp 3 with its null date. One day after the late date it becomes the last
    // of five.
    exams->first();
    exams->edit();
    exams->setValue(QStringLiteral("examdate"), late.addDays(1));
    exams->post();
    EXPECT_EQ(column(*exams, "Teacherid"), (QStringList{"2", "5", "1", "4", "3"}));
    EXPECT_EQ(exams->recordNo(), 5);
}

TEST_P(ClientDataSetTest, FilterShowsTheMatchingRowsAndRefusesBadExpressions)
{
    insertRows("ExamitemProvider",
               {row({{"question", "下圖為何者"}, {"choicea", "甲"}, {"Creatorid", 5123}}),
                row({{"question", "選出正確者"}, {"choicea", "見附圖"}, {"Creatorid", 5123}}),
                row({{"question", "何者為真"}, {"choicea", "乙"}, {"Creatorid", 77}})});
    auto items = openDataSet("ExamitemProvider", QStringLiteral("Select * from Examitem order by id"));
    // Setting the expression filters nothing until setFiltered turns it on. After that, a new
    // expression takes effect at once.
    ASSERT_TRUE(items->setFilter(QStringLiteral("Question like '%圖%' OR Choicea like '%圖%'")));
    EXPECT_EQ(items->recordCount(), 3); // not yet filtered
    items->setFiltered(true);
    EXPECT_EQ(column(*items, "choicea"), (QStringList{"甲", "見附圖"}));
    ASSERT_TRUE(items->setFilter(QStringLiteral("[CreatorId] = '77'")));
    EXPECT_EQ(column(*items, "choicea"), QStringList{"乙"});
    // Record numbers count the visible rows, so the third stored row is number 1 here.
    EXPECT_EQ(items->recordNo(), 1);

    // A refused expression leaves the previous one in force, with its single matching row still
    // showing.
    EXPECT_FALSE(items->setFilter(QStringLiteral("CreatorId = ")));
    EXPECT_FALSE(items->lastError().isEmpty());
    EXPECT_EQ(items->filter(), QStringLiteral("[CreatorId] = '77'"));
    EXPECT_EQ(items->recordCount(), 1);

    // A posted row that leaves the filter leaves the visible rows.
    items->edit();
    items->setValue(QStringLiteral("Creatorid"), 78);
    items->post();
    EXPECT_EQ(items->recordCount(), 0);
    EXPECT_TRUE(items->eof());
    // The row changed to 78 was hidden, not lost: it is back among the three, and its change can
    // still be applied.
    items->setFiltered(false);
    EXPECT_EQ(items->recordCount(), 3);
    EXPECT_EQ(items->applyUpdates(0), 0) << items->lastError().toStdString();
}

TEST_P(ClientDataSetTest, EventsFireAroundPostDeleteAndNewRows)
{
    insertRows("ExamUserProvider", {row({{"userid", "u1"}}), row({{"userid", "u2"}})});
    auto users = openDataSet("ExamUserProvider", QStringLiteral("Select * from ExamUser order by userid"));
    QStringList events;
    // Runs while the row is already being inserted, state 3 in the list below, so defaults can be
    // set on it directly.
    users->onNewRecord = [&](ClientDataSet &ds) {
        events << QStringLiteral("new in state %1").arg(int(ds.state()));
        ds.setValue(QStringLiteral("usertype"), QStringLiteral("1"));
    };
    users->afterPost = [&](ClientDataSet &ds) {
        events << QStringLiteral("post ") + ds.text(QStringLiteral("userid"));
    };
    users->beforeDelete = [&](ClientDataSet &ds) {
        events << QStringLiteral("before ") + ds.text(QStringLiteral("userid"));
    };
    users->afterDelete = [&](ClientDataSet &ds) {
        events << QStringLiteral("after %1").arg(ds.recordCount());
    };

    users->setRecordNo(2);
    // The new row takes position 2 and pushes u2 down, so u15 ends up between u1 and u2.
    users->insert(); // before the current row
    EXPECT_EQ(users->recordNo(), 2);
    EXPECT_EQ(users->text(QStringLiteral("usertype")), QStringLiteral("1"));
    users->setValue(QStringLiteral("userid"), QStringLiteral("u15"));
    users->post();
    EXPECT_EQ(column(*users, "userid"), (QStringList{"u1", "u15", "u2"}));
    users->first();
    // The cursor moves to the row that followed the deleted one. beforeDelete still sees u1, while
    // afterDelete already counts two rows.
    users->deleteRecord();
    EXPECT_EQ(users->text(QStringLiteral("userid")), QStringLiteral("u15"));

    // A new row with nothing but its defaults is dropped when the cursor leaves it.
    users->append();
    users->first();
    EXPECT_EQ(users->recordCount(), 2);
    // The dropped row leaves its new-record event but no post, because defaults set by onNewRecord
    // do not count as input.
    EXPECT_EQ(events, (QStringList{"new in state 3", "post u15", "before u1", "after 2", "new in state 3"}));
    // Two changes are pending, the insert of u15 and the delete of u1. cancelUpdates takes back
    // both, and u1 returns to its old place.
    EXPECT_EQ(users->changeCount(), 2);
    users->cancelUpdates();
    EXPECT_EQ(column(*users, "userid"), (QStringList{"u1", "u2"}));
    EXPECT_EQ(users->changeCount(), 0);
}

TEST_P(ClientDataSetTest, DisabledControlsHearNothingUntilOneResetAtTheEnd)
{
    insertRows("ExamUserProvider", {row({{"userid", "u1"}}), row({{"userid", "u2"}})});
    auto users = openDataSet("ExamUserProvider", QStringLiteral("Select * from ExamUser order by userid"));
    int resets = 0;
    int others = 0;
    QObject::connect(users.get(), &ClientDataSet::dataReset, [&] { ++resets; });
    QObject::connect(users.get(), &ClientDataSet::rowChanged, [&] { ++others; });
    QObject::connect(users.get(), &ClientDataSet::currentChanged, [&] { ++others; });
    QObject::connect(users.get(), &ClientDataSet::stateChanged, [&] { ++others; });

    // Disabling nests: two calls need two enables, so the first enableControls below still sends
    // nothing.
    users->disableControls();
    users->disableControls();
    users->next();
    users->edit();
    users->setValue(QStringLiteral("username"), QStringLiteral("乙"));
    users->post();
    users->prior();
    users->enableControls();
    EXPECT_TRUE(users->controlsDisabled());
    EXPECT_EQ(resets + others, 0);
    users->enableControls();
    EXPECT_FALSE(users->controlsDisabled());
    // One reset stands for all the moves and edits made in between, so listeners must reread
    // everything when they get it.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(others, 0);
    users->next();
    EXPECT_GT(others, 0);
}

TEST_P(ClientDataSetTest, OpenReopensAndFailuresLeaveTheDataSetConsistent)
{
    insertRows("ExamUserProvider", {row({{"userid", "u1"}}), row({{"userid", "u2"}})});
    auto users = openDataSet("ExamUserProvider", QStringLiteral("Select * from ExamUser where userid = :Q1"),
                             {Param{QStringLiteral("Q1"), QStringLiteral("u1")}});
    EXPECT_EQ(users->recordCount(), 1);
    // Opening an active data set again replaces its rows with those of the new command.
    users->setCommandText(QStringLiteral("Select * from ExamUser"));
    ASSERT_TRUE(users->open());
    EXPECT_EQ(users->recordCount(), 2);

    // The three refusals are a syntax error, a table other than the provider's own and a statement
    // that is no select. Each leaves the data set closed and empty, and applyUpdates then answers
    // -1, where 0 would mean that no row failed.
    for (const char *refused :
         {"Select * from ExamUser where", "Select * from ExamDept", "drop table ExamUser"}) {
        SCOPED_TRACE(refused);
        users->setCommandText(QString::fromLatin1(refused));
        EXPECT_FALSE(users->open());
        EXPECT_FALSE(users->lastError().isEmpty());
        EXPECT_FALSE(users->isActive());
        EXPECT_EQ(users->recordCount(), 0);
        EXPECT_EQ(users->applyUpdates(0), -1);
    }

    users->setCommandText(QStringLiteral("delete from ExamUser where userid = :Q1"));
    // Q1 still holds u1 from the first opening: parameters outlive a change of command. The result
    // is the number of rows deleted.
    EXPECT_EQ(users->execute(), 1);
    users->setCommandText(QStringLiteral("delete from ExamDept"));
    // A provider does not reach another table for deletes either; -1 sets the refusal apart from a
    // delete that matched no row.
    EXPECT_EQ(users->execute(), -1);
    EXPECT_FALSE(users->lastError().isEmpty());
    EXPECT_EQ(serverTexts("ExamUserProvider", QStringLiteral("Select * from ExamUser"), "userid"),
              QStringList{"u2"});

    // Construction accepts any provider name, so the mistake first shows when the data set is
    // opened.
    ClientDataSet unknown(QStringLiteral("CDSNowhere"), QStringLiteral("NoSuchProvider"));
    unknown.setConnection(&connection);
    unknown.setCommandText(QStringLiteral("Select * from ExamUser"));
    EXPECT_FALSE(unknown.open());
    EXPECT_EQ(unknown.fieldCount(), 0);
}

// Data sets opened together read the rows each would read alone, keyless rows keep their server
// row ids for a later apply, and one refused statement leaves every one of them closed.
TEST_P(ClientDataSetTest, DataSetsOpenedTogetherReadAsAloneAndFailAsOne)
{
    // The 250 milliseconds make both ways of reading treat fractions of a second alike.
    const QDateTime when(QDate(2026, 12, 21), QTime(9, 30, 15, 250));
    QVector<QVariantMap> checks, clicks;
    // The rows mix what could be read differently: fixed text of two lengths, fractions, a null
    // answer in row 3 and empty texts among the clicks. Row 3, for example, has user 5121, item 43
    // and score 1.5.
    for (int i = 0; i < 6; ++i) {
        checks << row({{"Examid", 5},
                       {"Userid", 5120 + i % 2},
                       {"UserName", i % 2 ? "王小明" : "李四"},
                       {"ExamitemID", 40 + i},
                       {"StudAns", i == 3 ? QVariant() : QVariant("A")},
                       {"Score", i * 0.5},
                       {"ExamDate", when}});
        clicks << row({{"Examid", 5},
                       {"id", 40 + i},
                       {"userid", "5120"},
                       {"clicktime", 1000 * i},
                       {"Ans", i % 2 ? "B" : ""}});
    }
    insertRows("ExamCheckProvider", checks);
    insertRows("DSPExamClick", clicks);
    const QString checkText =
        QStringLiteral("Select * from ExamCheck where Examid = :Q1 order by ExamitemID");
    const QString clickText = QStringLiteral("Select * from ExamClick where Examid = :Q1 order by id");
    // These two serve as the yardstick. Both commands have an order by, so rows can be compared by
    // position.
    auto checksAlone = openDataSet("ExamCheckProvider", checkText, {{"Q1", 5}});
    auto clicksAlone = openDataSet("DSPExamClick", clickText, {{"Q1", 5}});

    ClientDataSet together1(QStringLiteral("CDSCheck"), QStringLiteral("ExamCheckProvider"));
    ClientDataSet together2(QStringLiteral("CDSClick"), QStringLiteral("DSPExamClick"));
    together1.setCommandText(checkText);
    together2.setCommandText(clickText);
    for (ClientDataSet *set : {&together1, &together2}) {
        set->setConnection(&connection);
        set->setParam(QStringLiteral("Q1"), 5);
    }
    ASSERT_TRUE(ClientDataSet::openTogether({&together1, &together2}))
        << together1.lastError().toStdString() << together2.lastError().toStdString();
    for (const auto &[alone, together] :
         {std::pair{checksAlone.get(), &together1}, {clicksAlone.get(), &together2}}) {
        // Asserted first, so that valueAt is not asked for rows that were not read.
        ASSERT_EQ(together->recordCount(), 6);
        for (int r = 0; r < 6; ++r)
            for (int f = 0; f < together->fieldCount(); ++f)
                EXPECT_EQ(together->valueAt(r, f), alone->valueAt(r, f))
                    << together->fieldDef(f).name.toStdString();
    }
    EXPECT_EQ(together1.text(QStringLiteral("UserName")), QStringLiteral("李四        "));
    // The last row is the one with id 45, so its click time goes from 5000 to 99.
    together2.last();
    together2.edit();
    together2.setValue(QStringLiteral("clicktime"), 99);
    ASSERT_TRUE(together2.post());
    EXPECT_EQ(together2.applyUpdates(0), 0) << together2.lastError().toStdString();
    EXPECT_EQ(
        serverTexts("DSPExamClick", QStringLiteral("Select * from ExamClick where id = 45"), "clicktime"),
        QStringList{"99"});

    // ExamDept is not the table behind DSPExamClick, so this command is refused. Both sets end up
    // closed, but only the one at fault carries an error, which tells a caller where to look.
    together2.setCommandText(QStringLiteral("Select * from ExamDept"));
    EXPECT_FALSE(ClientDataSet::openTogether({&together1, &together2}));
    EXPECT_FALSE(together1.isActive());
    EXPECT_FALSE(together2.isActive());
    EXPECT_TRUE(together1.lastError().isEmpty());
    EXPECT_FALSE(together2.lastError().isEmpty());
}

XUMEXAM_ON_BOTH_BACKENDS(ClientDataSetTest);

} // namespace
