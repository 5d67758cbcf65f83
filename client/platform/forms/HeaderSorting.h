#pragma once

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

namespace xumexam {

// A grid sorted by a click on a column's header, a second click reversing it; its model must be
// set. A filled grid stands in the order the form filled it until the first click, and again
// after each refill; a data set keeps the order it was given across its queries.
inline void sortByHeaderClick(QTableView *grid)
{
    QHeaderView *header = grid->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    QObject::connect(header, &QHeaderView::sortIndicatorChanged, grid,
                     [grid](int column, Qt::SortOrder order) {
                         if (column >= 0)
                             grid->model()->sort(column, order);
                     });
    if (!qobject_cast<QTableWidget *>(grid))
        return;
    QObject::connect(grid->model(), &QAbstractItemModel::rowsInserted, grid, [header] {
        const QSignalBlocker quiet(header);
        header->setSortIndicator(-1, Qt::AscendingOrder);
    });
}

// A cell of a filled grid that sorts numbers as numbers and everything else as its text (dates
// are written year first, so their text sorts by time).
class SortableItem : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;

    bool operator<(const QTableWidgetItem &other) const override
    {
        bool leftNumber = false;
        bool rightNumber = false;
        const double left = text().trimmed().toDouble(&leftNumber);
        const double right = other.text().trimmed().toDouble(&rightNumber);
        if (leftNumber && rightNumber)
            return left < right;
        return text() < other.text();
    }
};

} // namespace xumexam
