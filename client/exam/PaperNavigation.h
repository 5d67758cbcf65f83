#pragma once

#include "PaperParts.h"

#include <QString>

// The rules of moving about the paper: what the candidate is told at the last multiple-choice
// item, which blank a selection in the passage names, where the essay buttons go, and how the
// answer and mark selectors show an item's answer and mark.
namespace PaperNavigation {

// The two ways to the last item, each with its own wording for a paper that goes on with
// fill-in and essay parts.
enum class LastItemBy
{
    NextButton, // "下一題⇛" pressed on the last item
    LastButton, // "最後題||"
};
QString lastItemMessage(const PaperParts &parts, LastItemBy way);

// The blank (index from 0) that a selection in the passage names: "(3)", "__3__" or "3" name
// blank 3; -1 when it names none of the paper's blanks.
int blankFromSelection(const QString &selection, int blanks);

enum class EssayMove
{
    First,
    Prior,
    Next,
    Last,
};
// The question shown after a move; prior and next stop at the ends.
int essayIndex(EssayMove move, int current, int questions);

// The answer selector's entry of an answer ("A" to "D"), -1 for none.
int answerIndex(const QString &answer);
QString answerOfIndex(int index);
// The mark selector's entries: "▲", "●", "■", "不註記".
constexpr int NoMarkEntry = 3;
// The mark selector's entry of a mark; no mark is "不註記" after "⇚上一題" and "下一題⇛"
// (noMarkEntry true) and no selection after any other move.
int markIndex(const QString &mark, bool noMarkEntry);

} // namespace PaperNavigation
