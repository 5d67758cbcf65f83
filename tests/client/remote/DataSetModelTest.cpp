/*
 * Checks that a Qt item model over a ClientDataSet works in both directions: edits through the
 * model reach the data set and then the server, and moves, filters and sorts made on either side
 * show on the other. Each test seeds rows over the wire client, opens a data set on the fixture's
 * connection and wraps it in a DataSetModel, which holds a plain pointer to that data set. The
 * data set is therefore declared first and destroyed last. What reached the server is read back
 * with serverTexts, not through the model.
 */
#include "DataSetModel.h"
#include "RemoteFixture.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

class DataSetModelTest : public RemoteFixture
{
};

TEST_P(DataSetModelTest, EditsThroughTheModelArePostedAndApplied)
{
    insertRows("ExamDeptProvider", {row({{"dept", "資工系"}}), row({{"dept", "電機系"}})});
    auto depts = openDataSet("ExamDeptProvider", QStringLiteral("Select * from ExamDept order by id"));
    DataSetModel model(depts.get());
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("dept"));
    // Column 0 is the id, which the server assigns, so the model shows it read-only; only dept
    // takes edits.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("電機系"));

    QVector<int> changedRows;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &from, const QModelIndex &) { changedRows << from.row(); });
    // The edit lands on model row 1, which is record number 2 because recordNo counts from 1. It
    // is posted at once, so the state is Browse again, and the refused edit of the id adds nothing
    // to the change count.
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("電機工程學系")));
    EXPECT_FALSE(model.setData(model.index(0, 0), 99));
    EXPECT_EQ(depts->state(), ClientDataSet::State::Browse);
    EXPECT_EQ(depts->changeCount(), 1);
    EXPECT_EQ(depts->recordNo(), 2);
    EXPECT_TRUE(changedRows.contains(1));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::EditRole).toString(), QStringLiteral("電機工程學系"));

    // A new row typed into the model, as edit boxes bound to an appended row do.
    depts->append();
    // The appended row is visible to the model before anything is typed into it or sent.
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.setData(model.index(2, 1), QStringLiteral("數學系")));
    ASSERT_EQ(depts->applyUpdates(0), 0) << depts->lastError().toStdString();
    EXPECT_FALSE(model.data(model.index(2, 0)).isNull()); // the server's id shows
    EXPECT_EQ(serverTexts("ExamDeptProvider", QStringLiteral("Select * from ExamDept order by id"), "dept"),
              (QStringList{"資工系", "電機工程學系", "數學系"}));
}

TEST_P(DataSetModelTest, CurrentRowAndCursorFollowEachOther)
{
    insertRows("ExamDeptProvider", {row({{"dept", "a"}}), row({{"dept", "b"}}), row({{"dept", "c"}})});
    auto depts = openDataSet("ExamDeptProvider", QStringLiteral("Select * from ExamDept order by id"));
    DataSetModel model(depts.get());
    QVector<int> current;
    QObject::connect(&model, &DataSetModel::currentRowChanged, [&](int row) { current << row; });

    // Rows count from 0 here, so 2 is record "c". Both the move made by the model and the later
    // prior() on the data set must be signalled, which gives 2 and then 1.
    model.setCurrentRow(2);
    EXPECT_EQ(depts->text(QStringLiteral("dept")), QStringLiteral("c"));
    depts->prior();
    EXPECT_EQ(model.currentRow(), 1);
    EXPECT_EQ(current, (QVector<int>{2, 1}));

    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // Setting the filter text and switching it on must cost one reset in total. Rows "b" and "c"
    // remain, and the cursor, which stood on "b", still finds it although its row number is now 0.
    ASSERT_TRUE(depts->setFilter(QStringLiteral("dept <> 'a'")));
    depts->setFiltered(true);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(model.currentRow(), 1)).toString(), QStringLiteral("b"));
}

TEST_P(DataSetModelTest, AHeaderSortOrdersTheRowsAndDatesReadTheSameOnEveryMachine)
{
    insertRows(
        "DSPExamTrack",
        {row({{"userid", "b"}, {"Event", "2"}, {"EventDate", QDateTime(QDate(2024, 10, 15), QTime(9, 0))}}),
         row({{"userid", "a"}, {"Event", "1"}, {"EventDate", QDateTime(QDate(2024, 2, 1), QTime(13, 5, 7))}}),
         row({{"userid", "c"}, {"Event", "3"}})});
    auto track = openDataSet("DSPExamTrack", QStringLiteral("Select * from examtrack order by id"));
    DataSetModel model(track.get());
    const int date = track->fieldIndex(QStringLiteral("EventDate"));
    // The display text has a fixed pattern that does not depend on the machine's locale, while the
    // edit role hands out the QDateTime itself.
    EXPECT_EQ(model.data(model.index(0, date)).toString(), QStringLiteral("2024/10/15 09:00:00"));
    EXPECT_EQ(model.data(model.index(0, date), Qt::EditRole).toDateTime(),
              QDateTime(QDate(2024, 10, 15), QTime(9, 0)));
    // User "c" was seeded without an EventDate, and a missing date shows as empty text.
    EXPECT_EQ(model.data(model.index(2, date)).toString(), QString());

    const auto users = [&] {
        QStringList ids;
        for (int r = 0; r < model.rowCount(); ++r)
            ids << model.data(model.index(r, track->fieldIndex(QStringLiteral("userid")))).toString();
        return ids;
    };
    model.setCurrentRow(1);
    model.sort(date, Qt::DescendingOrder);
    EXPECT_EQ(users(), QStringList({"b", "a", "c"}));
    // Ascending puts the missing date first, then February (a), then October (b).
    model.sort(date, Qt::AscendingOrder);
    EXPECT_EQ(users(), QStringList({"c", "a", "b"})) << "no date sorts first";
    EXPECT_EQ(track->text(QStringLiteral("userid")), QStringLiteral("a")) << "the current row stays current";
    // Column -1 leaves the rows in their last order; it does not bring back the order of the
    // query.
    model.sort(-1);
    EXPECT_EQ(users(), QStringList({"c", "a", "b"}));
}

XUMEXAM_ON_BOTH_BACKENDS(DataSetModelTest);

} // namespace
