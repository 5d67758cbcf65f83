/*
 * Shows chosen fields of a data set as the columns of a grid, on top of a DataSetModel that
 * supplies the rows. m_fields translates a grid column into a field number and back, and the
 * mapping, editing and sorting all go through it; row numbers are the same on both sides. An edit
 * has to pass flags and then ExamGrid::refusal before it reaches the source model.
 */
#include "ExamGridModel.h"

#include "ClientDataSet.h"
#include "DataSetModel.h"
#include "ExamGrid.h"
#include "ListedExams.h"

#include <QBrush>

using xumexam::ClientDataSet;
using xumexam::DataSetModel;

ExamGridModel::ExamGridModel(ClientDataSet *exams, QObject *parent)
    : QIdentityProxyModel(parent), m_exams(exams), m_rows(new DataSetModel(exams, this))
{
    // The field numbers are looked up once, so the data set's field order must not change while
    // the model lives.
    for (const ExamGrid::Column &column : ExamGrid::columns())
        m_fields << exams->fieldIndex(QString::fromLatin1(column.field));
    // m_fields has to be complete before the source is attached, since the column count and the
    // mapping read it.
    setSourceModel(m_rows);
}

QModelIndex ExamGridModel::index(int row, int column, const QModelIndex &parent) const
{
    // The index is made directly; the base class would go through the source and take the grid
    // column for a field number.
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

int ExamGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_fields.size();
}

QModelIndex ExamGridModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.column() >= m_fields.size())
        return {};
    return m_rows->index(proxyIndex.row(), m_fields.at(proxyIndex.column()));
}

QModelIndex ExamGridModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    // With fields 4, 0 and 7 in the grid, field 0 maps to column 1. A field that is not shown goes
    // to the first column if it is field 0, otherwise to the last.
    const int column = m_fields.indexOf(sourceIndex.column());
    if (column >= 0)
        return createIndex(sourceIndex.row(), column);
    // A change to a field the grid does not show still touches its row.
    return createIndex(sourceIndex.row(), sourceIndex.column() == 0 ? 0 : m_fields.size() - 1);
}

QVariant ExamGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::BackgroundRole)
        return QBrush(ExamGrid::rowColour(index.row()));
    if (role == Qt::ToolTipRole)
        return ExamGrid::hint();
    const QVariant value = QIdentityProxyModel::data(index, role);
    // Only the displayed text is formatted; the other roles pass the source's value on.
    if (role == Qt::DisplayRole && value.metaType().id() == QMetaType::QDateTime)
        return ListedExams::dateTimeText(value.toDateTime());
    return value;
}

QVariant ExamGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_fields.size())
        return QString::fromUtf8(ExamGrid::columns().at(section).caption);
    if (orientation == Qt::Vertical)
        return m_rows->headerData(section, orientation, role);
    return {};
}

Qt::ItemFlags ExamGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Both must agree: the switch for the whole grid and the column's own flag.
    if (m_editable && ExamGrid::columns().at(index.column()).editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ExamGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Checked on the value as typed, because toInt below would turn text that is no number into 0.
    const QString refusal = ExamGrid::refusal(*m_exams, ExamGrid::columns().at(index.column()), value);
    if (!refusal.isEmpty()) {
        emit editRefused(refusal);
        return false;
    }
    // Numbers are stored as numbers, not as the text typed.
    const bool number = m_exams->fieldDef(m_fields.at(index.column())).isInteger();
    return QIdentityProxyModel::setData(index, number ? QVariant(value.toString().trimmed().toInt()) : value,
                                        role);
}

void ExamGridModel::sort(int column, Qt::SortOrder order)
{
    // A column outside the grid becomes -1, which Qt uses for no sort column.
    m_rows->sort(m_fields.value(column, -1), order);
}
