#pragma once

#include <QDateTime>
#include <QtGlobal>

// The elapsed exam time of an attempt. ExamMin counts whole minutes without wrapping at 60;
// ExamMinute is the minute at which every multiple-choice item had an answer.
struct ExamElapsed
{
    quint16 ExamHour = 0;
    quint16 ExamMin = 0;
    quint16 ExamSec = 0;
    quint16 ExamMinSec = 0;
    int ExamMinute = 0;

    // The time from the scheduled start to now; a start still to come counts as none, and an
    // attempt past the counters' range stops at their largest value.
    static ExamElapsed since(const QDateTime &start, const QDateTime &now);
};
