/*
 * Feeds the monitor's rows to a table view and lets a proxy sort and filter them. The model
 * answers the display role with formatted text and SortRole with raw values, which the proxy sorts
 * by; the filter skips both and reads the row structs directly.
 */
#include "MonitorGridModel.h"

#include <QBrush>
#include <QColor>

using namespace ExamMonitor;

namespace {

QString timeText(const QDateTime &at)
{
    return at.isValid() ? at.toString(QStringLiteral("HH:mm:ss")) : QString();
}

} // namespace

// The whole model is reset on every refresh, so indexes and selections a view held before it are
// no longer valid.
void MonitorGridModel::setRows(const QVector<Row> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int MonitorGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MonitorGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MonitorGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    if (role == Qt::ForegroundRole)
        return index.column() == LastBackup && row.backupLate ? QBrush(Qt::red) : QVariant();
    // This comparison relies on the column order: Answered and everything after it is
    // right-aligned.
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Answered ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole && role != SortRole)
        return {};
    const bool sorting = role == SortRole;
    switch (index.column()) {
    case Userid:
        return row.userid;
    case Name:
        return row.name;
    case State:
        // Sorting uses the enum's order, not the text's: not entered, answering, handed in,
        // absent.
        return sorting ? QVariant(int(row.state)) : QVariant(stateText(row.state));
    case Address:
        return row.address;
    case Entry:
        return sorting ? QVariant(row.entry) : QVariant(timeText(row.entry));
    case Answered:
        return row.answered;
    case LastBackup:
        return sorting ? QVariant(row.lastBackup) : QVariant(timeText(row.lastBackup));
    case Extension:
        // A zero extension shows as blank but still sorts as 0.
        return sorting || row.extension ? QVariant(row.extension) : QVariant(QString());
    case MinutesLeft:
        // The -1 of a row without remaining time shows as blank and sorts below 0, while a real 0
        // is shown.
        return sorting || row.minutesLeft >= 0 ? QVariant(row.minutesLeft) : QVariant(QString());
    }
    return {};
}

QVariant MonitorGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The captions must stay in the order of the column enum; a section beyond the list gets an
    // empty string.
    static const QStringList captions = {
        QStringLiteral("學號"),     QStringLiteral("姓名"),     QStringLiteral("狀態"),
        QStringLiteral("電腦位址"), QStringLiteral("登入時間"), QStringLiteral("已作答"),
        QStringLiteral("最後備份"), QStringLiteral("延長(分)"), QStringLiteral("剩餘(分)"),
    };
    return captions.value(section);
}

MonitorFilter::MonitorFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(MonitorGridModel::SortRole);
    setSortLocaleAware(true);
}

void MonitorFilter::setText(const QString &text)
{
    // Storing the text alone would leave the visible rows unchanged; invalidateFilter makes the
    // proxy test them again.
    m_text = text;
    invalidateFilter();
}

bool MonitorFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // The cast is unchecked, so the source model must be a MonitorGridModel.
    const auto *grid = static_cast<const MonitorGridModel *>(sourceModel());
    return matches(grid->rows().at(sourceRow), m_text);
}
