/*
 * Shows a client data set to Qt views as a flat table while keeping no rows of its own. Reads go
 * straight to the data set, and cell edits, sorting and cursor moves are handed to it. The writing
 * methods emit nothing themselves: views learn of changes through the data set's signals, which
 * the constructor connects. The data set is used without a null check, so it must exist while
 * views use the model.
 */
#include "DataSetModel.h"

#include "ClientDataSet.h"
#include "DateTimeText.h"

namespace xumexam {

DataSetModel::DataSetModel(ClientDataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    connect(dataSet, &ClientDataSet::dataReset, this, &DataSetModel::resetFromDataSet);
    connect(dataSet, &ClientDataSet::rowChanged, this, &DataSetModel::rowFromDataSet);
    connect(dataSet, &ClientDataSet::currentChanged, this, &DataSetModel::currentRowChanged);
}

void DataSetModel::resetFromDataSet()
{
    // The rows have already been replaced, so nothing stands between the two calls. The cursor is
    // announced last because a reset makes views drop their current index.
    beginResetModel();
    endResetModel();
    emit currentRowChanged(currentRow());
}

void DataSetModel::rowFromDataSet(int row)
{
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_dataSet->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_dataSet->fieldCount();
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const QVariant value = m_dataSet->valueAt(index.row(), index.column());
    // Views would write a date-time in the machine's locale; the program has one form for it.
    if (role == Qt::DisplayRole && m_dataSet->fieldDef(index.column()).type == FieldType::DateTime)
        return dateTimeText(value.toDateTime());
    return value;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_dataSet->fieldDef(section).name;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && m_dataSet->fieldDef(index.column()).type != FieldType::AutoInc)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    ClientDataSet &dataSet = *m_dataSet;
    // A row already being edited or inserted keeps what was typed into it so far.
    const bool wasEditing =
        dataSet.state() != ClientDataSet::State::Browse && dataSet.recordNo() == index.row() + 1;
    // Model rows count from 0 and records from 1, so row 4 is record 5.
    if (!wasEditing && !dataSet.setRecordNo(index.row() + 1))
        return false;
    dataSet.edit();
    if (!dataSet.setValue(index.column(), value)) {
        // Only an edit begun here is cancelled; one already open keeps its other fields.
        if (!wasEditing)
            dataSet.cancel();
        return false;
    }
    // Posts the whole row, even if its edit was open before this call.
    return dataSet.post();
}

void DataSetModel::sort(int column, Qt::SortOrder order)
{
    // Qt passes column -1 for no sorting, which leaves the present order.
    if (column < 0 || column >= columnCount() || !m_dataSet->isActive() ||
        m_dataSet->state() != ClientDataSet::State::Browse)
        return;
    m_dataSet->setIndexFieldNames(m_dataSet->fieldDef(column).name, order == Qt::DescendingOrder);
}

int DataSetModel::currentRow() const
{
    // An empty data set has recordNo 0, giving -1, no row.
    return m_dataSet->recordNo() - 1;
}

void DataSetModel::setCurrentRow(int row)
{
    // Stops a view that answers currentRowChanged by calling back here from moving the cursor
    // again.
    if (row != currentRow())
        m_dataSet->setRecordNo(row + 1);
}

} // namespace xumexam
