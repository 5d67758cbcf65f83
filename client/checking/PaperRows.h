#pragma once

#include "CheckedExam.h"
#include "UseCaseContext.h"

#include <QList>
#include <QStringList>
#include <QVector>

// What the hand-in stored of one student's paper, read for the three views of the checking
// form: the choice rows with the items' texts, the blanks beside their keys, the essay answers,
// and the preliminary scores. Both the student's review and the teacher's grading read them.
class PaperRows
{
public:
    struct ChoiceRow
    {
        int itemId = 0;
        QString key;
        QString answer;
        QString result; // "O" or "X"
        QDateTime examDate;
    };
    struct FillView
    {
        QStringList studentLines;
        QStringList keyLines;
        QStringList marks;
        QStringList points;        // awarded, per student line
        QList<double> blankPoints; // FillTScoreList: each key row's points
        QString question;          // empty unless exactly one question row came back
        double total = 0;
    };
    struct EssayItem
    {
        int idseq = 0;
        QString question;
        int points = 0;
    };
    struct EssayAnswer
    {
        int seqid = 0;
        QString answer;
        QString points; // as stored; empty while not yet graded
    };
    struct EssayView
    {
        QVector<EssayItem> items;
        QVector<EssayAnswer> answers;
        double total = 0;
    };
    struct Scores
    {
        bool found = false;
        double choice = 0;
        double fill = 0;
        double essay = 0;
    };

    explicit PaperRows(UseCaseContext context) : m_context(context) {}

    bool choiceRows(const PaperKey &paper, QVector<ChoiceRow> *rows, QString *failure);
    // The exam's items into CDSExamitem, for itemText.
    bool openItems(int examid, QString *failure);
    // The text box's lines for an item of the open items, the picture's two lines included.
    QStringList itemText(int itemId) const;
    // teacher: marks "O(points)" / "X*(points)" instead of "O" / "X".
    bool fillView(const PaperKey &paper, bool teacher, FillView *view, QString *failure);
    bool essayView(const PaperKey &paper, EssayView *view, QString *failure);
    bool scores(const PaperKey &paper, Scores *scores, QString *failure);

    // The picture a double-click names: CM1.Showimgid set, true when exactly one picture has the id.
    bool showPicture(const QString &selected);

    // The essay answers of the paper, as the essay view and the awarding read them.
    static QString essayAnswersStatement();

private:
    UseCaseContext m_context;
};
