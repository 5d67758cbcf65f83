/*
 * Holds the fixed tables and checks behind the exam grid, without any state of its own. columns()
 * sets the order that ExamGridModel uses for its column numbers, and refusal() judges a typed
 * value by the column's field before the model stores it. The field names double as keys here, so
 * a renamed field must be changed in the column table and in the comparisons alike.
 */
#include "ExamGrid.h"

#include "ClientDataSet.h"
#include "text/Trim.h"

#include <algorithm>

using xumexam::ClientDataSet;

namespace ExamGrid {

namespace {

bool isFlag(const char *field)
{
    // The comparison is case sensitive, so these names must be spelled exactly as in columns().
    for (const char *flag : {"isopen", "ChoiceQuiz", "FillQuiz", "AnsQuiz", "email", "ExamCheck"}) {
        if (qstrcmp(flag, field) == 0)
            return true;
    }
    return false;
}

// A whole number written without sign, blanks around allowed; -1 when it is none.
qint64 wholeNumber(const QVariant &value)
{
    const QString text = xumexam::Trim(value.toString());
    // The test for empty text is needed because all_of is true for an empty range. Signs, decimal
    // points and inner blanks fail the digit test, so "+45" and "4 5" both give -1.
    if (text.isEmpty() || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
        return -1;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // Digits too many for 64 bits clear ok and also end as -1, which callers treat as not a
    // number.
    return ok ? number : -1;
}

} // namespace

const QVector<Column> &columns()
{
    static const QVector<Column> list = {
        {"examid", "試卷編號", false},   {"CourseID", "開課序號", false}, {"examyear", "學年", false},
        {"Semester", "學期", false},     {"examtype", "考試類型", false}, {"coursename", "課程名稱", false},
        {"examdate", "考試時段", false}, {"isopen", "開放否", true},      {"examtime", "考試時間(分)", true},
        {"teacher", "教師姓名", true},   {"ChoiceQuiz", "考選擇", true},  {"FillQuiz", "考填充", true},
        {"AnsQuiz", "考問答", true},     {"email", "Email通知", true},    {"ExamCheck", "核對試題", true},
        {"CorrectTR", "答對率", false},  {"ExamComKey", "題庫碼", false},
    };
    return list;
}

QString hint()
{
    return QStringLiteral("代碼   1: 是   0: 否 ");
}

QStringList openPickList()
{
    return {QStringLiteral("0"), QStringLiteral("1")};
}

QString refusal(const ClientDataSet &exams, const Column &column, const QVariant &value)
{
    const QString caption = QString::fromUtf8(column.caption);
    if (!column.editable)
        return QStringLiteral("「%1」不能修改!").arg(caption);
    // "01" passes as 1, while an empty cell gives -1 and is refused.
    if (isFlag(column.field)) {
        const qint64 flag = wholeNumber(value);
        return flag == 0 || flag == 1 ? QString() : QStringLiteral("「%1」只能是 0 或 1!").arg(caption);
    }
    if (qstrcmp(column.field, "examtime") == 0) {
        const qint64 minutes = wholeNumber(value);
        // The field is a small integer.
        return minutes > 0 && minutes <= 32767 ? QString()
                                               : QStringLiteral("「%1」必須是正整數!").arg(caption);
    }
    // Of the editable columns only teacher gets this far. A field that is not found or has no
    // width gives width 0, which means no limit; the length is compared after trimming.
    const int field = exams.fieldIndex(QString::fromLatin1(column.field));
    const int width = field >= 0 && exams.fieldDef(field).hasWidth() ? exams.fieldDef(field).width : 0;
    const QString text = xumexam::Trim(value.toString());
    if (width > 0 && text.size() > width)
        return QStringLiteral("「%1」最多 %2 個字!").arg(caption).arg(width);
    return {};
}

QStringList sortEntries()
{
    return {QStringLiteral("考試日期"), QStringLiteral("開課序號"), QStringLiteral("課程名稱"),
            QStringLiteral("考試類型"), QStringLiteral("教師姓名")};
}

QString sortField(int entry)
{
    // Entry n here must match entry n of sortEntries(). value() returns an empty string for an
    // entry out of range, such as the -1 of a combo box without a selection.
    static const QStringList fields = {QStringLiteral("examdate"), QStringLiteral("courseid"),
                                       QStringLiteral("coursename"), QStringLiteral("examtype"),
                                       QStringLiteral("teacher")};
    return fields.value(entry);
}

QString positionText(int recordCount, int recordNo)
{
    return QStringLiteral("共有 %1 筆資料/目前在 %2 筆!").arg(recordCount).arg(recordNo);
}

QColor rowColour(int row)
{
    return row % 2 == 0 ? QColor(0xc0, 0xc0, 0xc0) : QColor(0xff, 0xff, 0xe1);
}

} // namespace ExamGrid
