#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

#include <QStringList>

// The essay questions of the exam in the session's Examid: the editor's working lists
// (QuestionList, ScoreList; entry i for question i + 1, written when its points are not empty),
// the overview, the moves between written questions, and replacing the stored questions.
class EssayItems
{
public:
    static constexpr int Questions = 50;

    enum Step
    {
        Done,
        Refused,
        Nothing,
    };
    struct Result : Outcome<Step>
    {
        int nextQuestion = 0; // after a stored question: the one to show next
    };
    struct Opened
    {
        int count = 0;
        QString status; // "已編製問答題數 n 題" (with the total when there are rows)
    };

    explicit EssayItems(UseCaseContext context);

    // Reads the stored questions into 1, 2, 3, ... in idseq order; the session's ScoreA becomes
    // their total.
    Opened open(QString *failure);
    // "試卷編號: ...  科目: ...  格式: 問答題".
    QString infoLine() const;

    QString question(int n) const;
    QString points(int n) const;
    bool written(int n) const;
    int writtenCount() const;
    // The sum of the written points, two decimals.
    QString totalText() const;
    // "整體題目檢視".
    QString overview() const { return m_overview; }
    QString status() const;

    // "下一題>>" from current (0: none chosen): the next question when it is written, else 0.
    int next(int current) const;
    // "<<上一題": the previous question, else 0.
    static int prior(int current);

    // "增修儲存".
    Result store(int n, const QString &text, const QString &points, const QString &totalBox);
    // "上傳存檔": the exam's questions replaced by the written ones in one change.
    Result save();
    // "離  開": the total box's value becomes the session's ScoreA.
    void leave(const QString &totalBox);

private:
    void rebuildOverview(bool loaded);

    UseCaseContext m_context;
    QStringList QuestionList;
    QStringList ScoreList;
    QString m_overview;
};
