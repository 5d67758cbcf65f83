#pragma once

#include <QString>
#include <QVector>

// The special symbols offered for copying into item texts and essay answers, under their
// headings, in the order they are shown.
namespace SpecialSymbols {

struct Group
{
    QString heading;
    QString symbols;
};

const QVector<Group> &groups();
// The read-only text of the panel: each heading on a line, its symbols on the next.
QString text();

} // namespace SpecialSymbols
