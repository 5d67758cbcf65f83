#pragma once

#include <array>
#include <QColor>
#include <QSize>
#include <QString>

// The rules of the answer sheet: which cell holds which item, what a cell and an item-list entry
// show, and when a cell is red. Cells hold items 1 to 100; longer papers reach the rest through
// the item list and the session form's item selector.
namespace AnswerSheet {

constexpr int Rows = 10;
constexpr int Columns = 10;
constexpr int Cells = Rows * Columns;

// How a sheet window looks: the exam's, or the practice's with fewer cells and no colours.
struct Layout
{
    QString objectName;
    QString caption;
    QSize clientSize;
    int rows = Rows;
    // Row colours, blue numbers of existing items and red marks without an answer.
    bool coloured = true;

    int cells() const { return rows * Columns; }
};
Layout examLayout();
// 8 rows of 10 cells: items above 80 are reached through the item list only.
Layout practiceLayout();

// Rows 1, 3, 5, 7, 9 silver, rows 2, 4, 6, 8, 10 cream (row from 1).
QColor rowColour(int row);
// The answer followed by the mark.
QString cellText(const QString &answer, const QString &mark);
// A mark without an answer is red, anything else black.
QColor cellColour(const QString &answer, const QString &mark);
// "k. ( answer mark )" for item k (from 1).
QString listEntry(int item, const QString &answer, const QString &mark);
// "答案欄(已答題數: n 題)".
QString caption(int answered);
// 1 for each cell of an existing item, 0 otherwise (indexes 1 to 100, 0 unused).
std::array<int, Cells + 1> itemLabels(int itemCount);

} // namespace AnswerSheet
