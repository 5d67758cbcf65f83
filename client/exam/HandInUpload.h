#pragma once

#include "HandInPaper.h"
#include "HandInScoring.h"
#include "Outcome.h"
#include "UseCaseContext.h"

#include <functional>

// The hand-in's rows on the server: the candidate's choice results, blanks and essay answers
// each replace the earlier rows of this exam in one change packet (one transaction: the old rows
// or the new ones, never neither), and the score row goes last. A transport failure is tried
// again a few times; the replace makes a repeat safe, also by the proctor.
class HandInUpload
{
public:
    enum Step
    {
        Uploaded,
        Failed, // the message is the exam office's
    };
    using Result = Outcome<Step>;

    static constexpr int Tries = 3;

    // pause: waits between two tries (the program's sleeps briefly; tests wait for nothing).
    explicit HandInUpload(UseCaseContext context, std::function<void()> pause = {});

    // The totals are filled whatever the server does, for the result panel and the checked paper.
    // readKeys freezes a paper whose keys are missing and reads them; it is tried before each try.
    Result upload(HandInPaper *paper, HandInScoring::ChoiceScore *choice, HandInScoring::FillScore *fill,
                  const std::function<bool(HandInPaper *)> &readKeys = {});

private:
    bool replaceAll(const HandInPaper &paper, const HandInScoring::ChoiceScore &choice,
                    const HandInScoring::FillScore &fill);
    bool replaceChecks(const HandInPaper &paper, const HandInScoring::ChoiceScore &choice);
    bool replaceFills(const HandInPaper &paper, const HandInScoring::FillScore &fill);
    bool replaceEssays(const HandInPaper &paper);
    bool writeScore(const HandInPaper &paper, const HandInScoring::ChoiceScore &choice);

    UseCaseContext m_context;
    std::function<void()> m_pause;
};
