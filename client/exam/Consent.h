#pragma once

#include "Outcome.h"
#include "PaperDownload.h"
#include "UseCaseContext.h"

#include <QDateTime>

// "我已閱讀上述須知必同意遵守": the candidate agrees to the rules. A student's time window is checked
// on the server's clock, the paper's pictures are downloaded, and the student's entry is recorded,
// which bars a second entry until the exam office lifts it. The rehearsal skips the window and
// the record. The form takes the steps in turn and shows between them what is going on.
class Consent
{
public:
    enum Step
    {
        Refused,        // outside the window, or no server time: the form stays as it was
        Allowed,        // the download follows
        DownloadFailed, // the candidate may agree again
        Downloaded,     // the entry is recorded next
        EntryExists,    // a second entry: the form closes
        EntryFailed,    // the candidate may agree again
        Countdown,      // countdownSeconds to the start
        StartAtOnce,    // the exam has started: the session opens at once
        AwaitStart,     // the user starts the session himself
    };
    struct Result : Outcome<Step>
    {
        int countdownSeconds = 0;
    };

    explicit Consent(UseCaseContext context) : m_context(context), m_download(context) {}

    Result checkWindow(bool rehearsal);
    Result downloadPaper(const PaperDownload::Progress &progress);
    Result recordEntry(bool rehearsal);

private:
    bool isTimed(bool rehearsal) const;

    UseCaseContext m_context;
    PaperDownload m_download;
    QDateTime ExamServerTime;
    Step m_start = AwaitStart;
    int m_countdownSeconds = 0;
};
