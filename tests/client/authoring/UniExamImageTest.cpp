/*
 * Checks TFExamImage, the picture library: BitBtn1 lists a limited number of pictures, BitBtn3
 * shows the current one, and a double click on it opens a viewer, after which the grid lists the
 * whole exam. The grid and the window title are read after each listing, so the steps depend on
 * their order.
 */
#include "UniExamImage.h"
#include "AccessibleNameCheck.h"
#include "AuthoringFixture.h"
#include "dialogs/ModalInterceptor.h"

#include "../exam/PictureRows.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class UniExamImageTest : public AuthoringFixture
{
};

TEST_P(UniExamImageTest, TheLibraryShowsFiveAndAfterTheViewerAllOfThatExam)
{
    QVector<QVariantMap> rows;
    // Seven rows are two more than the first listing shows, so a count of 5 proves the limit and 7
    // its lifting. The creation times differ by a minute, from 09:01 to 09:07.
    for (int i = 1; i <= 7; ++i)
        rows << row({{"examid", 81},
                     {"imagecode", i},
                     {"creatorid", 2100001},
                     {"image", bitmap(Qt::blue)},
                     {"CreateDate", QDateTime(QDate(2024, 10, 15), QTime(9, i))}});
    insertRows("ExamImageProvider", rows);
    TFExamImage form;
    form.show();
    form.FormActivate();
    EXPECT_EQ(unnamedControls(form), QStringList());
    EXPECT_EQ(form.DBGrid1->model()->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("圖形分類: 0(填) 1(問) 2(選) "));
    form.BitBtn1->click();
    EXPECT_EQ(form.DBGrid1->model()->rowCount(), 5);
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("目前資料在 1 / 共有 5  筆")));
    QAbstractItemModel &grid = *form.DBGrid1->model();
    EXPECT_TRUE(grid.index(0, 3).data().toString().startsWith(QStringLiteral("2024/10/15 09:0")))
        << grid.index(0, 3).data().toString().toStdString();
    // What a click on the header of 圖形編號 sets: the highest id first.
    form.DBGrid1->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    EXPECT_GT(grid.index(0, 1).data().toInt(), grid.index(4, 1).data().toInt());
    // Double-clicked before BitBtn3 has shown a picture and before an interceptor exists, so no
    // viewer may open here.
    form.Image1DblClick();
    form.BitBtn3->click();
    ASSERT_FALSE(form.Image1->pixmap().isNull());

    int viewerOpened = 0;
    // Counts the viewer and closes it at once, which lets the double click return and the grid be
    // listed again.
    const ModalInterceptor interceptor([&](QDialog &viewer) {
        ++viewerOpened;
        viewer.close();
    });
    form.Image1DblClick();
    EXPECT_EQ(viewerOpened, 1);
    EXPECT_EQ(form.DBGrid1->model()->rowCount(), 7);
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("共有 7  筆")));

    // No row was inserted for exam 82, so the search must empty the grid and not keep the rows of
    // 81.
    form.Edit1->setText(QStringLiteral("82"));
    form.BitBtn2->click();
    EXPECT_EQ(form.DBGrid1->model()->rowCount(), 0);
    form.BitBtn4->click();
    EXPECT_FALSE(CM1->CDSExamImage->isActive());
}

XUMEXAM_ON_BOTH_BACKENDS(UniExamImageTest);

} // namespace
