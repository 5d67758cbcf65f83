#pragma once

#include "ExamPaper.h"
#include "Outcome.h"
#include "UseCaseContext.h"

namespace xumexam {
class ClientDataSet;
}

// Fills the paper of an attempt: the multiple-choice items from the item data set the consent
// form opened in the order of the paper version, the fill-in passage with its blanks and the
// essay questions when their pages are first opened. A part that cannot be read leaves the paper
// as it was, so opening its page again asks the server again.
class PaperLoading
{
public:
    enum Step
    {
        Loaded,
        ServerError, // the message says why
    };
    using Result = Outcome<Step>;

    explicit PaperLoading(UseCaseContext context) : m_context(context) {}

    // One entry per item of the item data set the consent form opened (none when it is closed) in
    // ItemA to ItemD (0) and TChoiceScore; with a multiple-choice part the items, keys, points and
    // empty answers and marks as well. The number of items.
    int loadChoiceItems(ExamPaper &paper, bool choicePart);
    // A multiple-choice item of a row of Examitem or NaExam (from 0).
    static PaperItem itemAt(const xumexam::ClientDataSet &rows, int row);
    // The passage (ExamFillItem) and the blanks (ExamFill, by idseq); sets FillCheck.
    Result loadFillIn(ExamPaper &paper);
    // The essay questions (ExamAns, by idseq), with empty answers, the first on screen; sets AnsCheck.
    Result loadEssays(ExamPaper &paper);

private:
    UseCaseContext m_context;
};
