#pragma once

#include <QIdentityProxyModel>

namespace xumexam {
class ClientDataSet;
class DataSetModel;
} // namespace xumexam

// The exam grid over CDSXumexamid: the grid's columns in their order with their captions and
// colours, edits only where the user may edit, and an edit that does not hold refused before it
// is posted.
class ExamGridModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit ExamGridModel(xumexam::ClientDataSet *exams, QObject *parent = nullptr);

    xumexam::DataSetModel *dataSetModel() const { return m_rows; }
    // Staff read only.
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // By the column's field of the data set.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    // Nothing was posted; message names the field.
    void editRefused(const QString &message);

private:
    xumexam::ClientDataSet *m_exams;
    xumexam::DataSetModel *m_rows;
    QVector<int> m_fields; // the data set's field of each column
    bool m_editable = false;
};
