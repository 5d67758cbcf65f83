#pragma once

#include "CheckedPaper.h"
#include "ExamElapsed.h"
#include "ExamPaper.h"
#include "HandInPaper.h"
#include "HandInScoring.h"
#include "HandInUpload.h"
#include "UseCaseContext.h"

#include <functional>

// The hand-in after the paper is frozen: the score lists left for the exam office, the rows on
// the server, the checked paper and what the result panel shows. The proctor repeats the rows.
class PaperHandIn
{
public:
    struct Uploaded
    {
        HandInUpload::Result result;
        HandInScoring::ChoiceScore choice;
        HandInScoring::FillScore fill;
        HandInScoring::ResultPanel panel;
    };

    // pause: between two tries of the upload (see HandInUpload).
    explicit PaperHandIn(UseCaseContext context, std::function<void()> pause = {})
        : m_context(context), m_pause(std::move(pause))
    {}

    // The paper as the hand-in reads it: the items in paper order, the answers, the passage, the
    // answer list and the essay overview. A candidate's answers are frozen on the server first,
    // which then gives the keys; a server that cannot be asked leaves them out, and the hand-in
    // is tried again as after any failure.
    HandInPaper collect(const ExamPaper &paper, const ExamElapsed &elapsed);
    // The two score lists (temporary: the proctor's "...Temp" lists); the exam office's message
    // when a list could not be written.
    QString saveScoreLists(const HandInPaper &paper, bool temporary = false);
    // The rows on the server; then, when asked, the checked paper. times: as the page prints them.
    Uploaded upload(HandInPaper paper, const CheckedPaper::Times &times, bool withCheckedPaper);
    // A candidate's paper of an exam that is checked afterwards, not the rehearsal.
    bool offersCheck() const;

    // Freezes the paper's answers on the server and reads the keys it then gives: the items' and
    // the blanks'. Keys the server does not give stay as they are.
    bool freezeAndReadKeys(HandInPaper *paper);

private:
    UseCaseContext m_context;
    std::function<void()> m_pause;
};
