/*
 * Presents chosen fields of a data set as the columns of a grid without copying data. The
 * constructor turns field names into source column numbers, and the index mapping, sorting and
 * captions all go through that list. Rows keep their source positions; only columns are
 * renumbered. Cell values come from the source model through the base class, while row colours and
 * the editable flag are decided here.
 */
#include "DataGridColumns.h"

#include "ClientDataSet.h"
#include "DataSetModel.h"

#include <QAbstractButton>
#include <QColor>
#include <QHeaderView>
#include <QTableView>

DataGridColumns::DataGridColumns(xumexam::DataSetModel *source, const QVector<Column> &columns,
                                 const QColor &odd, const QColor &even, QObject *parent)
    : QIdentityProxyModel(parent), m_odd(odd), m_even(even)
{
    for (const Column &column : columns) {
        // The column list is filled before setSourceModel, so it is complete when the model is
        // attached and views begin to ask.
        m_sourceColumns << source->dataSet()->fieldIndex(column.field);
        m_captions << column.caption;
    }
    setSourceModel(source);
}

int DataGridColumns::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_sourceColumns.size());
}

QModelIndex DataGridColumns::index(int row, int column, const QModelIndex &parent) const
{
    // The base class would take column as a source column number, so the index is built here from
    // the grid's own numbering.
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex DataGridColumns::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    // With source columns 4, 0, 2, grid column 1 reads source column 0. A column outside the list
    // becomes -1, which yields no valid index.
    return sourceModel()->index(proxyIndex.row(), m_sourceColumns.value(proxyIndex.column(), -1));
}

QModelIndex DataGridColumns::mapFromSource(const QModelIndex &sourceIndex) const
{
    // A source column that is not shown has no place in the grid and maps to an invalid index.
    const int column = int(m_sourceColumns.indexOf(sourceIndex.column()));
    if (!sourceIndex.isValid() || column < 0)
        return {};
    return createIndex(sourceIndex.row(), column);
}

QVariant DataGridColumns::data(const QModelIndex &index, int role) const
{
    // Rows count from 0 and records from 1, so the top row is record 1 and takes the odd colour.
    if (role == Qt::BackgroundRole && index.isValid())
        return (index.row() + 1) % 2 == 1 ? m_odd : m_even;
    return QIdentityProxyModel::data(index, role);
}

QVariant DataGridColumns::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_captions.value(section);
    return QIdentityProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataGridColumns::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QIdentityProxyModel::flags(index);
    return m_editable ? flags : flags & ~Qt::ItemIsEditable;
}

void DataGridColumns::sort(int column, Qt::SortOrder order)
{
    sourceModel()->sort(m_sourceColumns.value(column, -1), order);
}

QTableView *DataGridColumns::view(const QString &name, const QString &accessibleName, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    view->horizontalHeader()->setAccessibleName(accessibleName + QStringLiteral(" 欄名"));
    view->verticalHeader()->setAccessibleName(accessibleName + QStringLiteral(" 列號"));
    // The corner button has no accessor in QTableView, so it is looked up among the view's
    // children.
    for (QAbstractButton *corner : view->findChildren<QAbstractButton *>())
        corner->setAccessibleName(accessibleName + QStringLiteral(" 全選"));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}
