#pragma once

#include "ItemFields.h"
#include "text/CodePage.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The plain-text form in which teachers prepare multiple-choice items: seven lines per item
// (numbered question, four choices, answer, points), each line opened by a marker that
// stripping removes. The exam-setting page and the bank input read the same form with markers
// of different widths; Format holds what differs.
namespace ChoiceText {

constexpr int LinesPerItem = 7;

struct Format
{
    int markerWidth;          // characters stripped from every line
    bool trimAfterStrip;      // the stripped rest trimmed again
    bool stripDropsBlank;     // stripping removes blank lines first
    bool itemTrimmed;         // question and answer trimmed into the item, the answer upper-cased
    QString countLead;        // opens the message of a count that is not whole items
    QString numberingRefused; // the first line does not start with the item number

    // "001", "(A)" ... "Ans", "Sco".
    static Format exam();
    // "01", "A." ... "An", "Sc".
    static Format bank();
};

struct Loaded
{
    bool ok = false;
    QStringList lines; // blank lines removed
    QString message;   // the refusal, or the count report; empty for fewer than two lines
};

// A text file by its byte-order mark, else in the installation's code page (codePage). A file that is too
// large, not text or not in that encoding is refused naming the line; nothing is read then.
Loaded load(const QString &path, const xumexam::CodePage &codePage);

// "共有 14 列 |可載入試題 2 題!"; empty for fewer than two lines.
QString countReport(int lines);

struct Stripped
{
    bool ok = false;
    QStringList lines; // the stripped lines; the input unchanged when refused
    QString message;
};
Stripped strip(const QStringList &lines, const Format &format);

// The items of stripped lines, as the staging and bank rows receive them. Refused with the
// line's number when the count is not whole items, a text is too long for its column of table
// or a score is not a number; then no item is given.
struct Items
{
    bool ok = false;
    QVector<ItemFields> items;
    QString message;
};
Items items(const QStringList &lines, const Format &format, const QString &table);

} // namespace ChoiceText
