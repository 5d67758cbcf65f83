#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

// The score query: the session user's own score rows of one school year and category, counted,
// ordered on the client and coloured by the rounded choice points.
class ScoreQuery
{
public:
    // A failing query is tried this many times in all.
    static constexpr int Attempts = 3;

    enum Step
    {
        Listed,
        Failed,
    };
    struct Row
    {
        QString year;
        QString semester;
        QString course;
        QString type;
        double score = 0;
        double fill = 0;
        double essay = 0;
        double total = 0;
        QDateTime date;
        bool red = false;
    };
    struct Rows : Outcome<Step>
    {
        QVector<Row> rows;
        int passed = 0;
        QString caption; // "共有 N 筆分數資料 | 共有 M 科及格"
    };

    explicit ScoreQuery(UseCaseContext context) : m_context(context) {}

    // Ten years up to the session's, ascending.
    QStringList years() const;
    static QStringList categories();
    static QStringList sorts();

    // category: the list's position (0 "學期考試", 1 "國考練習").
    Rows query(int category, int year);
    // Orders the open rows by the sort list's position, ascending.
    Rows sort(int sort);
    // "離 開".
    void leave();

    // Drawn in red: the choice points taken to a whole number (halves to even) below 60.
    static bool red(double score);
    static bool passed(double score) { return score >= 60; }

private:
    Rows rows() const;

    UseCaseContext m_context;
};
