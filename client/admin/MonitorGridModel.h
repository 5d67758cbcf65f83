#pragma once

#include "ExamMonitor.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

// The monitor's rows for its grid: one column per fact, sortable by the value rather than the text
// (SortRole), the last backup in red while it is late.
class MonitorGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        Userid,
        Name,
        State,
        Address,
        Entry,
        Answered,
        LastBackup,
        Extension,
        MinutesLeft,
        ColumnCount
    };
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QVector<ExamMonitor::Row> &rows);
    const QVector<ExamMonitor::Row> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<ExamMonitor::Row> m_rows;
};

// Sorting by any column and the filter box's id or name.
class MonitorFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit MonitorFilter(QObject *parent = nullptr);
    void setText(const QString &text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_text;
};
