/*
 * Shows the user's scores in a read-only grid, filtered by year and category. Showing the dialog
 * or changing either filter runs FormActivate, which queries m_query, while changing the order
 * goes through ComboBox3Change to m_query.sort. Both paths end in showRows, which rebuilds the
 * grid and sets the window title. m_filling is set during that rebuild so that the grid's own
 * signals do not touch the title.
 */
#include "UniScoreQuery.h"

#include "DateTimeText.h"
#include "dialogs/Dialogs.h"
#include "forms/AccessibleNames.h"
#include "forms/HeaderSorting.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace xumexam;

TFScoreQuery::TFScoreQuery(QWidget *parent)
    : QDialog(parent), ComboBox1(new QComboBox(this)), ComboBox2(new QComboBox(this)),
      ComboBox3(new QComboBox(this)), DBGrid1(new QTableWidget(0, 9, this)),
      NavFirst(new QPushButton(QStringLiteral("|<"), this)),
      NavPrior(new QPushButton(QStringLiteral("<"), this)),
      NavNext(new QPushButton(QStringLiteral(">"), this)),
      NavLast(new QPushButton(QStringLiteral(">|"), this)),
      BitBtn1(new QPushButton(QStringLiteral("離 開"), this)), m_query(UseCaseContext::current())
{
    setObjectName(QStringLiteral("FScoreQuery"));
    setWindowTitle(QStringLiteral("考試成績查詢頁面"));
    resize(1000, 600);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    // Only the first pair names its type: it fixes the list's element type, so the other two can
    // be plain braces.
    for (auto [text, box] : {std::pair{"學年", ComboBox1}, {"考試類型", ComboBox2}, {"排序", ComboBox3}}) {
        top->addWidget(AccessibleNames::captionFor(QString::fromUtf8(text), box));
        top->addWidget(box);
    }
    top->addStretch();
    layout->addLayout(top);
    ComboBox1->addItems(m_query.years());
    // Preselects the last year listed. With no years the index is -1, which leaves nothing
    // selected and an empty current text.
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
    ComboBox2->addItems(ScoreQuery::categories());
    ComboBox3->addItems(ScoreQuery::sorts());

    DBGrid1->setAccessibleName(QStringLiteral("考試成績"));
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("學年"), QStringLiteral("學期"), QStringLiteral("考科名稱"),
         QStringLiteral("考試類型"), QStringLiteral("選擇分數"), QStringLiteral("填充分數"),
         QStringLiteral("問答分數"), QStringLiteral("總分"), QStringLiteral("考試日期")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setAccessibleName(QStringLiteral("考試成績欄位"));
    DBGrid1->verticalHeader()->setAccessibleName(QStringLiteral("考試成績列號"));
    // Qt offers no accessor for the table's corner button, so it is looked up among the child
    // widgets.
    for (QAbstractButton *corner : DBGrid1->findChildren<QAbstractButton *>())
        corner->setAccessibleName(QStringLiteral("考試成績全選"));
    sortByHeaderClick(DBGrid1);
    layout->addWidget(DBGrid1);
    auto *bottom = new QHBoxLayout;
    for (QPushButton *button : {NavFirst, NavPrior, NavNext, NavLast})
        bottom->addWidget(button);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    layout->addLayout(bottom);
    NavFirst->setAccessibleName(QStringLiteral("第一筆"));
    NavPrior->setAccessibleName(QStringLiteral("上一筆"));
    NavNext->setAccessibleName(QStringLiteral("下一筆"));
    NavLast->setAccessibleName(QStringLiteral("最後一筆"));
    AccessibleNames::nameButtonsByCaption(this);

    // Connected only after the boxes are filled, so filling them runs no query; the first one
    // comes from showEvent.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { FormActivate(); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { FormActivate(); });
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, [this] { ComboBox3Change(); });
    // Moving to another row puts the caption back in the title. During a refill m_caption still
    // belongs to the previous rows, so the signal is ignored.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_filling)
            setWindowTitle(m_caption);
    });
    connect(NavFirst, &QPushButton::clicked, this, [this] { moveTo(0); });
    // Without a current row currentRow() is -1: this asks for row -2, which moveTo ignores, while
    // NavNext asks for row 0.
    connect(NavPrior, &QPushButton::clicked, this, [this] { moveTo(DBGrid1->currentRow() - 1); });
    connect(NavNext, &QPushButton::clicked, this, [this] { moveTo(DBGrid1->currentRow() + 1); });
    connect(NavLast, &QPushButton::clicked, this, [this] { moveTo(DBGrid1->rowCount() - 1); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFScoreQuery::BitBtn1Click);
}

void TFScoreQuery::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TFScoreQuery::FormActivate()
{
    // The category goes by index, so ComboBox2 must keep the order of ScoreQuery::categories(). An
    // empty year text becomes 0.
    const ScoreQuery::Rows rows = m_query.query(ComboBox2->currentIndex(), ComboBox1->currentText().toInt());
    // On failure the grid and title keep what they showed before.
    if (rows.step == ScoreQuery::Failed) {
        ShowMessageIfAny(rows.message);
        return;
    }
    showRows(rows);
}

void TFScoreQuery::ComboBox3Change()
{
    showRows(m_query.sort(ComboBox3->currentIndex()));
}

void TFScoreQuery::showRows(const ScoreQuery::Rows &rows)
{
    m_filling = true;
    // Going through zero rows makes the table delete its old items and lose its current cell
    // before the new rows come in.
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(int(rows.rows.size()));
    for (int r = 0; r < rows.rows.size(); ++r) {
        const ScoreQuery::Row &row = rows.rows.at(r);
        // The position in this list is the column number, so it must follow the header labels set
        // in the constructor.
        const QStringList cells{row.year,
                                row.semester,
                                row.course.trimmed(),
                                row.type.trimmed(),
                                QString::number(row.score),
                                QString::number(row.fill),
                                QString::number(row.essay),
                                QString::number(row.total),
                                dateTimeText(row.date)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *cell = new SortableItem(cells.at(c));
            // Colour belongs to the single item, so a red row needs it set on each of its cells.
            if (row.red)
                cell->setForeground(Qt::red);
            DBGrid1->setItem(r, c, cell);
        }
    }
    // Done while m_filling is still set, because selecting the first row also emits
    // currentCellChanged.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(0, 0);
    m_filling = false;
    m_caption = rows.caption;
    setWindowTitle(m_caption);
}

void TFScoreQuery::moveTo(int row)
{
    // Keeps the current column, or takes column 0 if there is none. In a grid of 5 rows, NavNext
    // on row 4 asks for row 5 and nothing moves.
    if (row >= 0 && row < DBGrid1->rowCount())
        DBGrid1->setCurrentCell(row, DBGrid1->currentColumn() < 0 ? 0 : DBGrid1->currentColumn());
}

void TFScoreQuery::BitBtn1Click()
{
    m_query.leave();
    accept();
}
