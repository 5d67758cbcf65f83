#pragma once

#include "BankSelection.h"
#include "ChoiceText.h"
#include "FieldWidths.h"
#include "Outcome.h"
#include "UseCaseContext.h"

#include <functional>
#include <QMetaObject>
#include <QStringList>
#include <QVector>

// The national-exam bank input: one paper of the bank listed in CDSNaExam (whose posts and
// deletions the data module applies at once), its items edited, stamped and deleted, a paper
// imported from a text file, and items collected as text for an exam's import.
class BankInput
{
public:
    using Confirm = std::function<bool(const QString &question)>;

    enum Step
    {
        Done,
        Nothing,  // the command had nothing to work on
        Refused,  // message (and messages) say why
        Declined, // the user said No
    };
    struct Result : Outcome<Step>
    {
        QStringList messages; // shown one after the other after message
        int count = 0;        // the items listed, deleted or uploaded
    };

    explicit BankInput(UseCaseContext context) : m_context(context) {}

    // "系所": the session's department, the only one offered.
    QString department() const;
    // "科目": the trimmed subjects of dept; failure says why when the server could not be asked.
    QStringList subjects(const QString &dept, QString *failure);
    // The caption on activation.
    QString caption() const;
    // The caption while a listed item is current; empty when there is none.
    QString itemCaption() const;
    // "答對率" of the current item: 1 − Wrongn / usedN with two decimals, empty before any use.
    QString correctRate() const;

    // "查詢" of the selection bar.
    Result list(const BankSelection &selection);
    // "查詢" beside "章節".
    Result listChapter(const BankSelection &selection, const QString &chapter);
    // "全部刪除": every item of the selection, each deletion applied as it is made.
    Result deleteAll(const BankSelection &selection, const Confirm &confirm);

    // The current item entered edit or insert state: it becomes the selection's, now, by the
    // session's user.
    void AddpostField(const BankSelection &selection);
    // AddpostField with the bar's selection at every edit or insert of CDSNaExam while the
    // connection stands (the form is open).
    QMetaObject::Connection stampEdits(const std::function<BankSelection()> &selection);
    // Text typed into the current item's field: the row goes into edit state first. A score
    // that is not a number is left for save to refuse.
    void type(const QString &field, const QString &text);
    // The navigator's insert, edit and delete.
    void insert();
    void edit();
    Result deleteCurrent(const Confirm &confirm);
    // "試題更新": the item being inserted or edited, refused before anything is written when a
    // typed text does not fit its column or the score is not a number.
    Result save(const QVector<FieldWidths::Entry> &typed, const QString &score);

    // "選題": the current item in the exam import's three-character form, numbered after the
    // boxLines lines the import box holds; empty without a current item.
    QStringList collected(int boxLines) const;

    // "1. 讀檔", "2. 去標".
    ChoiceText::Loaded load(const QString &path) const;
    static ChoiceText::Stripped strip(const QStringList &lines);
    // "3.試題上傳": the items of the stripped lines into the selection's paper in one change
    // packet, so a refusal stores none of them; the paper is then listed on its last item.
    Result upload(const QStringList &lines, const BankSelection &selection);

private:
    Result listWith(const QString &commandText, const QVariantList &params);

    UseCaseContext m_context;
};
