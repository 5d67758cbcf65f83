#pragma once

#include <QString>

class TCM1;

namespace xumexam {
class ClientDataSet;
}

// The point totals of the chosen exam's parts that the session and the hand-in show.
namespace PaperPoints {

// AnsScore and FillScore: the points of the essay questions and of the blanks of module.Examid,
// each taken to a whole number with halves to the even neighbour; 0 for a part the exam does not
// have. False, with why in failure, when the server could not give them.
bool takeEssayAndFillTotals(TCM1 &module, QString *failure);
// The points of every multiple-choice item in items.
double choiceTotal(xumexam::ClientDataSet &items);

} // namespace PaperPoints
