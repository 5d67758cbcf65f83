#pragma once

#include "PaperItem.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the hand-in takes from the session form: the paper in its item order and the candidate's
// answers, each list indexed by position from 0.
struct HandInPaper
{
    using Item = PaperItem;

    bool hasChoice = false;
    bool hasFill = false;
    bool hasEssay = false;

    QList<Item> items;
    QStringList answers; // QStudAns

    bool fillOpened = false; // FillCheck
    QString passage;
    QStringList fillKeys;     // AnsList
    QStringList fillTyped;    // SFillAns, as typed
    QList<double> fillPoints; // ScoreList
    QStringList answerLines;  // the answer list, labels included

    bool essayOpened = false; // AnsCheck
    QStringList essayAnswers; // QAnswerList
    QString essayOverview;

    int examMinute = 0; // ExamMinute
    int elapsedMinutes = 0;
    int elapsedSeconds = 0;
    QString examType; // as the header shows it
    // A candidate's paper whose freeze or key read did not go through: both are tried again
    // before each upload, since the server takes the rows only of a frozen paper.
    bool keysMissing = false;

    QStringList keys() const;
    QList<double> points() const;
};
