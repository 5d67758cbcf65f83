#pragma once

#include <QColor>
#include <QIdentityProxyModel>
#include <QStringList>
#include <QVector>

namespace xumexam {
class DataSetModel;
}
class QTableView;
class QWidget;

// A grid over a data set, read-only unless made editable: chosen fields in order under their captions, and
// rows on alternating backgrounds by record number (odd ones first colour).
class DataGridColumns : public QIdentityProxyModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        QString caption;
    };

    DataGridColumns(xumexam::DataSetModel *source, const QVector<Column> &columns, const QColor &odd,
                    const QColor &even, QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // By the column's field of the data set.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Cells edit the data set's current row, as the picture library's grid does.
    void setEditable(bool editable) { m_editable = editable; }

    // A grid view selecting whole rows, its headers and corner button named after it.
    static QTableView *view(const QString &name, const QString &accessibleName, QWidget *parent);

private:
    QVector<int> m_sourceColumns;
    QStringList m_captions;
    QColor m_odd, m_even;
    bool m_editable = false;
};
