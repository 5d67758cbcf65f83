#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

#include <QString>
#include <QVector>

// The search panel of the exam-setting page: items found in the national-exam bank, among the
// teacher's own stored items or drawn from the shared bank with a question-bank code, listed as
// text with their ids, and the ticked ones copied into the exam's staged rows.
class BankSearch
{
public:
    // The source selector's entries, by index.
    enum Source
    {
        NoSource = -1,
        NationalBank = 0, // "國考題庫"
        MyItems,          // "我的試題", by keyword
        ExamItems,        // "試卷編號"
        CategoryItems,    // "類別"
        SharedBank,       // "醫化系題庫", by question-bank code
    };
    enum Step
    {
        Done,
        Refused, // a check stopped it; message says why
        Nothing, // nothing to do or to show
        Failed,  // the server could not be asked or refused; message says why
    };
    struct Keywords
    {
        QString first, second, third;
        QString joiner1, joiner2; // "And" or "Or"; empty counts as "Or"
    };
    struct Found : Outcome<Step>
    {
        QString text;     // the right-hand text
        QVector<int> ids; // the tick list, in the order of the text
        QString caption;  // the operation box
        QString detail;
        bool keywordsCleared = false;
        QString countLabel; // the draw's counts
    };
    struct Added : Outcome<Step>
    {
        int count = 0; // the rows appended
    };

    explicit BankSearch(UseCaseContext context) : m_context(context) {}

    // "查詢" of the search panel for the exam in the paper-id box.
    Found search(Source source, const QString &paperId, const Keywords &keywords);
    // "查詢" of the question-bank-code panel: count items of each category at random, from the
    // stored items of every author.
    Found draw(const QString &code, const QString &categories, const QString &count);

    // A double-clicked word of the result text: its number, if it is one.
    static bool number(const QString &word, int *n);
    // Whether a double click on that line means a picture (it is no id line).
    static bool isPictureLine(const QString &line);
    // True when exactly one picture has the id (of that exam while examid is set); Showimgid := id.
    bool preparePicture(int id, const QString &examid, QString *failure);

    // The add button: the ticked items of the listed source appended to the staged rows and sent
    // in one change packet, so either all of them are staged or none.
    Added add(Source source, const QVector<int> &ticked);

private:
    Found list(Source source, const QString &statement, const QVariantList &params);

    UseCaseContext m_context;
};
