#pragma once

#include <QAbstractTableModel>

namespace xumexam {

class ClientDataSet;

// Lets Qt views and edit boxes bind to a data set: columns are its fields, rows its visible
// rows. Edits go through the data set and are posted at once; the model's current row and the
// data set's cursor follow each other, so a QDataWidgetMapper can track currentRowChanged.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(ClientDataSet *dataSet, QObject *parent = nullptr);

    ClientDataSet *dataSet() const { return m_dataSet; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Moves the data set to the row, edits the field and posts the row.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Orders the data set's rows on the client by the column's field (a header click); the
    // current row stays current. A column below 0 leaves the order as it is.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int currentRow() const;
    void setCurrentRow(int row);

Q_SIGNALS:
    void currentRowChanged(int row);

private:
    void resetFromDataSet();
    void rowFromDataSet(int row);

    ClientDataSet *m_dataSet;
};

} // namespace xumexam
