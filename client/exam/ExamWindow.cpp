#include "ExamWindow.h"

namespace {

constexpr qint64 kConsentLeadMs = 10 * 60 * 1000;
constexpr qint64 kLateEntryMs = 30 * 60 * 1000;

} // namespace

ExamWindow::Consent ExamWindow::consent(const QDateTime &start, const QDateTime &now)
{
    const qint64 aheadMs = now.msecsTo(start);
    if (aheadMs > kConsentLeadMs)
        return {Consent::TooEarly, 0};
    if (aheadMs > 0)
        return {Consent::Countdown, int(aheadMs / 1000)};
    // The whole time since the start counts: an hour and five minutes late is late, too.
    return {-aheadMs < kLateEntryMs ? Consent::StartAtOnce : Consent::TooLate, 0};
}

ExamWindow::Start ExamWindow::start(const QDateTime &start, const QDateTime &now)
{
    if (start.addMSecs(kLateEntryMs) < now)
        return Expired;
    return start > now ? NotYet : Open;
}
