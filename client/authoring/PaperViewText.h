#pragma once

#include <QString>
#include <QVector>

// The paper view: a whole exam paper as plain text, choice items first, then the fill-in
// passage with its key and the essay questions.
namespace PaperViewText {

struct Item
{
    int id = 0;
    QString question, choicea, choiceb, choicec, choiced, answer;
    double score = 0;
    double correctR = 0;
    int isimage = 0;
};
struct Numbered
{
    int idseq = 0;
    QString text;
};
struct Paper
{
    QString coursename;
    double correctTR = 0;
    QVector<Item> items;
    bool hasFillText = false;
    QString fillText;
    QVector<Numbered> fillKeys;
    QVector<Numbered> essays;
};

QString build(const Paper &paper);

} // namespace PaperViewText
