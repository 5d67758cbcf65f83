#pragma once

#include "PaperItem.h"

#include <QList>
#include <QStringList>

// The paper of one attempt as the session holds it: the keys, points and the candidate's answers
// of its multiple-choice items, fill-in blanks and essay questions. Every list is indexed by the
// position on the paper from 0 (item, blank or question 1 is entry 0), never by a row's id.
struct ExamPaper
{
    // Set only by the automatic hand-in at time-up; no question is then asked.
    bool MustCheck = false;
    // The essay questions, and the fill-in passage with its blanks, have been loaded.
    bool AnsCheck = false;
    bool FillCheck = false;

    // Multiple-choice items in the paper's order as loaded; the key, the answer ("", "A" to "D"),
    // the mark ("", "▲", "●", "■") and the points of each.
    QList<PaperItem> Items;
    QStringList QAns;
    QStringList QStudAns;
    QStringList QMark;
    QStringList TChoiceScore;

    // The fill-in passage as stored, its CR LF line breaks kept for the checked paper.
    QString FillPassage;
    // Fill-in blanks: key, answer, points; the key and points again as the hand-in reads them,
    // and the points earned, filled at hand-in.
    QStringList TFillAns;
    QStringList SFillAns;
    QStringList TFillScore;
    QStringList AnsList;
    // The answer list as the fill-in page shows it: "" for a blank never filled, else its label
    // and answer (FillAnswerLine).
    QStringList FillLines;
    QStringList ScoreList;
    QStringList GetFillScoreList;

    // Essay questions: text, answer, points; QFlag is the one on screen.
    QStringList QItemList;
    QStringList QAnswerList;
    QStringList QAnsScoreList;
    int QFlag = 0;
    // The overview of every essay answer as last rebuilt (EssayOverview), for the files and the hand-in.
    QString Overview;

    QList<int> itemIds() const
    {
        QList<int> ids;
        for (const PaperItem &item : Items)
            ids << item.id;
        return ids;
    }
    int blankCount() const { return int(TFillAns.size()); }
    int essayCount() const { return int(QItemList.size()); }
};
