#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

#include <QStringList>

// The fill-in passage of the exam in the session's Examid and its answer key: the working lists
// of the editor (AnsList, ScoreList; index i for blank i + 1), the blank list's entries, the total,
// and saving the key and the passage. Nothing reaches the server before save().
class FillItems
{
public:
    static constexpr int Blanks = 100;
    static constexpr int LongestAnswer = 50;

    enum Step
    {
        Done,
        Refused,
        Nothing,
    };
    struct Result : Outcome<Step>
    {
        int nextBlank = 0; // after a stored blank: the blank to show next
    };
    struct Opened
    {
        bool found = false; // the exam has a passage row
        QString passage;
        bool hasKey = false; // at least one blank has its answer and points
    };

    explicit FillItems(UseCaseContext context);

    // Reads the key and the passage; the session's ScoreF becomes the key's total.
    Opened open(QString *failure);
    // "試卷編號: ...  科目: ...  格式: 填充題".
    QString infoLine() const;

    // "(n) answer [points]", or empty for a blank without a key (blank from 1).
    QString entry(int blank) const;
    QString answer(int blank) const;
    QString points(int blank) const;
    // The total box: two decimals once a key exists (stored or stored here), else empty.
    QString totalText() const { return m_totalText; }

    // "增修儲存".
    Result store(int blank, const QString &answer, const QString &points);
    // "上傳存檔": the whole key replaced in one change, then the passage.
    Result save(const QString &passage);
    // "離  開": the total box's value becomes the session's ScoreF.
    void leave();

private:
    void recomputeTotal();

    UseCaseContext m_context;
    QStringList AnsList;
    QStringList ScoreList;
    QString m_totalText;
};
