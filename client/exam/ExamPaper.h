#pragma once

#include "PaperItem.h"

#include <QHash>
#include <QList>
#include <QStringList>

// The paper of one attempt as the session holds it: the keys, points and the candidate's answers
// of its multiple-choice items, fill-in blanks and essay questions. The items' answers and marks
// are kept by item id, so they stay on their questions whatever order shows them; every list is
// indexed by the position on the paper from 0 (item, blank or question 1 is entry 0).
struct ExamPaper
{
    // Set only by the automatic hand-in at time-up; no question is then asked.
    bool MustCheck = false;
    // The essay questions, and the fill-in passage with its blanks, have been loaded.
    bool AnsCheck = false;
    bool FillCheck = false;

    // Multiple-choice items in the paper's order as loaded; the key and the points of each.
    QList<PaperItem> Items;
    QStringList QAns;
    QStringList TChoiceScore;
    // By item id: the answer ("A" to "D") and the mark ("▲", "●", "■"); none is "".
    QHash<int, QString> Answers;
    QHash<int, QString> Marks;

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
    // The answer and the mark of the item at position; "" for none or no such item.
    QString answerAt(int position) const { return valueAt(Answers, position); }
    QString markAt(int position) const { return valueAt(Marks, position); }
    // False when there is no item at position.
    bool setAnswerAt(int position, const QString &letter) { return setAt(Answers, position, letter); }
    bool setMarkAt(int position, const QString &mark) { return setAt(Marks, position, mark); }
    // One entry per item in the paper's order, as the files, the sheet and the hand-in list them.
    QStringList answersInOrder() const { return inOrder(Answers); }
    QStringList marksInOrder() const { return inOrder(Marks); }

    int blankCount() const { return int(TFillAns.size()); }
    int essayCount() const { return int(QItemList.size()); }

private:
    QString valueAt(const QHash<int, QString> &byId, int position) const
    {
        return position >= 0 && position < Items.size() ? byId.value(Items.at(position).id) : QString();
    }
    bool setAt(QHash<int, QString> &byId, int position, const QString &value)
    {
        if (position < 0 || position >= Items.size())
            return false;
        byId.insert(Items.at(position).id, value);
        return true;
    }
    QStringList inOrder(const QHash<int, QString> &byId) const
    {
        QStringList values;
        for (const PaperItem &item : Items)
            values << byId.value(item.id);
        return values;
    }
};
