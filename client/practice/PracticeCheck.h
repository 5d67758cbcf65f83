#pragma once

#include "CheckedPracticePaper.h"
#include "UseCaseContext.h"

#include <functional>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

namespace xumexam {
class ClientDataSet;
}

// The check of a practice: the seed document, every answer scored against its key (exact text,
// trimmed), the bank's counters raised (usedN for each item, Wrongn for each wrong answer), one
// new score row of category 2, and the checked paper saved. The statements it issues are listed
// here.
class PracticeCheck
{
public:
    static const QString ScoreRowsStatement;

    struct Answers
    {
        QStringList answers; // per item of CM1.CDSNaExam, in its order
        QString elapsed;     // as the session shows it
        QString length;
        int examTime = 0; // whole minutes used
    };

    struct Result
    {
        bool checked = false; // the counters and the score row were written (or tried)
        // What went wrong on the way, one text; empty when nothing did.
        QString failure;
        // The result box after the check.
        QString resultText;
        double total = 0;
        int right = 0;
        int wrong = 0;
        QString paperPath;
    };

    explicit PracticeCheck(UseCaseContext context) : m_context(context) {}

    Result check(const Answers &answers, const std::function<QImage(int pictureId)> &picture);

    static QString resultText(double total, int right, int wrong);

private:
    // A number none of the user's score rows carries yet, from the tick count.
    int uniqueExamid(xumexam::ClientDataSet &scores) const;
    bool storeScoreRow(double total, int examTime, QString *failure);

    UseCaseContext m_context;
};
