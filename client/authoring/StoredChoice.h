#pragma once

#include "ItemFields.h"
#include "Outcome.h"
#include "UseCaseContext.h"

#include <functional>
#include <QRandomGenerator>

// The stored items of the exam in the session's Examid, as TFChoice edits them.
class StoredChoice
{
public:
    using Confirm = std::function<bool(const QString &question)>;
    enum Step
    {
        Done,
        Refused,
        Declined,
    };
    struct Result : Outcome<Step>
    {
        QString notice; // shown after message when not empty
    };

    explicit StoredChoice(UseCaseContext context);

    // Every author's items of the exam; false with the reason when they cannot be read.
    bool open(QString *failure);
    // "試卷編號: ...  科目: ...  格式: 選擇題 第 r / n 筆".
    QString caption() const;
    // "新增".
    void addNew();
    // "存檔修改及上傳": new sort keys only for an exam nobody has started.
    Result save(const ItemFields &fields);
    // "同配分".
    Result sameScore(const QString &scoreText, const Confirm &confirm);
    // "總分查詢".
    QString total() const;

private:
    // Whether a candidate has been given a paper version of the exam.
    bool started(bool *known, QString *failure) const;

    UseCaseContext m_context;
    QRandomGenerator m_random;
};
