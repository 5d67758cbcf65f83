#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVector>

namespace xumexam {
class ClientDataSet;
}

// The rules of the exam grid: its columns with their captions and which of them a user may edit,
// what an edit must hold, the sort entries, the position text and the row colours.
namespace ExamGrid {

struct Column
{
    const char *field;
    const char *caption;
    bool editable;
};

const QVector<Column> &columns();
// "代碼   1: 是   0: 否 "
QString hint();
// The pick list of "開放否".
QStringList openPickList();

// Why value cannot go into the column's field, naming the field; empty when it can. Durations are
// positive whole numbers, flags 0 or 1, names no longer than their field.
QString refusal(const xumexam::ClientDataSet &exams, const Column &column, const QVariant &value);

// "考試日期", "開課序號", "課程名稱", "考試類型", "教師姓名" and the fields they order by.
QStringList sortEntries();
QString sortField(int entry);

// "共有 n 筆資料/目前在 k 筆!"
QString positionText(int recordCount, int recordNo);

// Row from 0: the first, third, ... silver, the others the pale yellow of tool-tips.
QColor rowColour(int row);

} // namespace ExamGrid
