#pragma once

#include "ItemFields.h"
#include "Outcome.h"
#include "UseCaseContext.h"

#include <functional>
#include <QStringList>
#include <QVector>

namespace xumexam {
class ClientDataSet;
}

// Multiple-choice items of an exam on the exam-setting page: staged in TempExam, transferred
// into Examitem, and edited in place once stored.
class ChoiceItems
{
public:
    using Confirm = std::function<bool(const QString &question)>;

    enum Step
    {
        Done,
        Refused,  // a check or the server stopped it; message says why
        Nothing,  // the command does not apply now; nothing to show
        Declined, // the teacher said No
        Staging,
        Stored,
    };
    struct Result : Outcome<Step>
    {
        QStringList messages; // shown one after the other after message
        int count = 0;
    };

    explicit ChoiceItems(UseCaseContext context) : m_context(context) {}

    // "選擇題命題" for the exam in the paper-id box: staging while it has no stored item, else
    // (once confirmed) its stored items.
    Result open(const QString &paperId, const Confirm &confirm);
    // The data set the edit panel shows: the staged rows when open, else the stored items.
    xumexam::ClientDataSet &editedItems() const;
    bool staging() const;

    // The edit panel's texts written into the current row (inserted when there is none); a text
    // too long for its column or a score that is not a number refuses it, changing nothing.
    Result writeCurrent(const ItemFields &fields);
    static ItemFields fieldsOfCurrent(const xumexam::ClientDataSet &items);

    // "試題暫存": the panel's texts posted and every staged change applied; the rows read again.
    Result stage(const ItemFields &fields);
    // The picture selector: the picture-needed marker of the current staged row.
    bool markPictureNeeded(bool needed, QString *failure);
    // What the selector shows for the current row.
    bool pictureShown(bool afterNavigation) const;
    // "暫存試卷總分".
    Result stagedTotal(const QString &paperId);
    // "各題同分".
    Result sameScore(const QString &scoreText, const Confirm &confirm);
    // "試題列表", and in the list "排序檢視重複題", "刪題", "關閉".
    Result listItems();
    bool sortStagedByQuestion(QString *failure);
    Result deleteStaged(const QString &idText);
    bool closeList(QString *failure);
    // "加圖題查詢".
    Result pictureQuery();

    // "轉入我的試卷": one change packet replaces the author's stored items; the staged rows go
    // only after it committed.
    struct Transfer : Result
    {
        QVector<int> pendingPictures; // stored ids whose isimage is below 0
    };
    Transfer transfer(const Confirm &confirm);
    // "檢視正式試卷": the checks; Done when the stored paper can be shown.
    Result checkStoredPaper() const;

private:
    bool reopenStaging(bool byQuestion, QString *failure);
    int paperExamid() const;

    UseCaseContext m_context;
};
