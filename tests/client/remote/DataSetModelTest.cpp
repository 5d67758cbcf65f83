/*
 * Checks the item model laid over a client data set from both sides: edits made through the model
 * must reach the server, and cursor moves or filters made on the data set must show in the model.
 * Each test seeds rows through the fixture, opens a data set ordered by id so that row numbers are
 * predictable, and builds the model on its raw pointer. The data set is declared before the model,
 * so the model is destroyed first and never outlives what it points to.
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
    // Column 0 is the id, which the server assigns, so the model refuses edits there while dept in
    // column 1 takes them.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("電機系"));

    QVector<int> changedRows;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &from, const QModelIndex &) { changedRows << from.row(); });
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("電機工程學系")));
    EXPECT_FALSE(model.setData(model.index(0, 0), 99));
    // setData posts the row itself: the state is back at Browse with one change pending. It also
    // moves the cursor, and model row 1 is record 2 because recordNo counts from 1.
    EXPECT_EQ(depts->state(), ClientDataSet::State::Browse);
    EXPECT_EQ(depts->changeCount(), 1);
    EXPECT_EQ(depts->recordNo(), 2);
    EXPECT_TRUE(changedRows.contains(1));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::EditRole).toString(), QStringLiteral("電機工程學系"));

    // A new row typed into the model, as edit boxes bound to an appended row do.
    depts->append();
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

    model.setCurrentRow(2);
    EXPECT_EQ(depts->text(QStringLiteral("dept")), QStringLiteral("c"));
    depts->prior();
    EXPECT_EQ(model.currentRow(), 1);
    EXPECT_EQ(current, (QVector<int>{2, 1}));

    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    ASSERT_TRUE(depts->setFilter(QStringLiteral("dept <> 'a'")));
    // Setting the filter text and switching it on must cost a single reset together. The cursor
    // stood on b, and it stays on b although that row's index drops from 1 to 0.
    depts->setFiltered(true);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(model.currentRow(), 1)).toString(), QStringLiteral("b"));
}

XUMEXAM_ON_BOTH_BACKENDS(DataSetModelTest);

} // namespace
