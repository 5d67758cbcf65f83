#pragma once

#include "AnalysisChart.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The correct-rate analysis of an exam's choice part, computed from rows read once: the shares of
// each option per item, the correct rates with their distribution and verdict, the viewing times
// of the click log, and the texts of the report, the sorted rates and the answer-time view.
namespace ItemAnalysis {

// A view longer than this (milliseconds) counts in no timing figure.
constexpr qint64 EffectiveViewLimit = 180000;

struct Item
{
    QString id;
    QString key;
    QString question;
    QString choices[4];
    int image = 0;
    double score = 0;
    double correctR = 0;
};
struct Answer // one ExamCheck row
{
    QString itemId;
    QString userid;
    QString answer; // as stored, untrimmed
    QString result; // "O" right, "X" wrong, as the hand-in or the re-scoring marked it
};
struct View // one ExamClick row
{
    QString itemId;
    QString userid;
    qint64 clicktime = 0;
    QString ans;
    QString sans;
};
struct ExamHead
{
    QString examid;
    QString course;
    QString type;
};

struct Rates
{
    QString failure; // the message that ended the analysis; nothing else is set then
    QStringList ids;
    QStringList keys;
    QVector<double> a, b, c, d, blank, rate; // percent, per item
    QVector<double> viewMean;                // milliseconds, per item
    QVector<int> viewCount;
    qint64 viewMax = 0; // over every effective view of the exam
    qint64 viewMin = 0;
    bool hasViews = false;
    double meanRate = 0;
    double rateDeviation = 0;
    double meanTime = 0; // milliseconds
    double timeDeviation = 0;
    QString report;
    AnalysisChart chart;
    QString verdict;
};

Rates correctRates(const ExamHead &exam, const QVector<Item> &items, const QVector<Answer> &answers,
                   const QVector<View> &views);
// The mean correct rate's verdict.
QString verdict(double meanRate);
// The four bands of correct rates: below 40, 40, 60 and 80 up to 100.
int rateBand(double rate);

// "答對率排序": items in the order read (highest CorrectR first) under the exam's CorrectTR.
QString sortedReport(const QVector<Item> &items, double correctTR);

struct TimeView
{
    QString report;
    AnalysisChart chart;
};
// "答題時間檢視" over a completed analysis.
TimeView answerTimes(const Rates &rates);

// The double-clicked selection as an item id: empty with a message when it is not one; the caret
// line must name "試題編號" unless anyLine.
QString selectedId(const QString &selection, const QString &caretLine, bool anyLine, QString *message);
// The five bars of one analysed item; false for an id not analysed.
bool itemChart(const Rates &rates, const QString &id, AnalysisChart *chart);

// Numbers as the reports write them.
QString fixed2(double value);
QString wide(double value, int width); // two decimals, right-aligned
// Sample deviation; 0 for fewer than two values.
double deviation(const QVector<double> &values, double mean);
double mean(const QVector<double> &values);

} // namespace ItemAnalysis
