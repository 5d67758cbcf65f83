#pragma once

#include "ItemAnalysis.h"
#include "ItemStatistics.h"
#include "Outcome.h"
#include "ScoreDistribution.h"
#include "StudentTiming.h"
#include "UseCaseContext.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

// The analysis form's use case: the teacher's exams, the correct-rate analysis over the exam's
// choice rows and click log read once (with the rates written back), the sorted rates, the item
// panel, the per-student timing, the score distributions and the item statistics panel.
class ExamAnalysis
{
public:
    struct Exam
    {
        int examid = 0;
        int year = 0;
        int semester = 0;
        QString courseId;
        QString course;
        QString type;
        QDateTime date;
        int minutes = 0;
        int choice = 0;
        int fill = 0;
        int essay = 0;
        double correctTR = 0;
        ItemAnalysis::ExamHead head() const;
    };
    enum Step
    {
        Done,
        Refused, // the message says why; nothing was written
        Failed,  // the server could not be asked
    };
    struct Exams : Outcome<Step>
    {
        QVector<Exam> exams;
    };
    struct Analysis : Outcome<Step>
    {
        ItemAnalysis::Rates rates;
    };
    struct Text : Outcome<Step>
    {
        QString text;
    };
    struct Students : Outcome<Step>
    {
        QStringList rows; // "修課人數: N 人" first, then the trimmed ids
    };
    struct Statistics : Outcome<Step>
    {
        ItemStatistics::Result result;
    };
    struct ReadTimes
    {
        qint64 readMs = 0;
        qint64 computeMs = 0;
    };

    explicit ExamAnalysis(UseCaseContext context) : m_context(context) {}

    // The session user's exams, newest first.
    Exams exams();
    // "答對率分析*"; on success CorrectR and CorrectTR hold the rates. The data sets are closed in
    // every case.
    Analysis correctRates(const Exam &exam);
    bool analysed() const { return m_analysed; }
    const ItemAnalysis::Rates &rates() const { return m_rates; }
    // "答對率排序".
    Text sortedRates(const Exam &exam);
    // The item panel's text of one item; empty when there is none.
    Text itemText(const QString &id, bool twoDecimals);
    // "每位學生答題時間": the enrolment of the exam's course.
    Students enrolment(const Exam &exam);
    // "查詢" of one student.
    StudentTiming::Result student(const Exam &exam, const QString &userid, QString *failure);
    // "分析資料": the table of every listed student with views.
    Text allStudents(const Exam &exam, const QStringList &userids);
    // The three score distributions.
    Outcome<Step> distribution(ScoreDistribution::Kind kind, const Exam &exam,
                               ScoreDistribution::Result *result);
    // "進階試題分析" over the rows of the last correct-rate analysis and the paper versions drawn.
    Statistics statistics(const Exam &exam);
    // Writes a file the user chose; the text of a failure, else empty.
    static QString saveFile(const QString &path, const QByteArray &bytes);
    // The last correct-rate analysis or statistics: reading the rows apart from computing (the
    // benchmark's figures).
    ReadTimes lastTimes() const { return m_times; }

private:
    bool readItems(const QString &commandText, const QVariantList &params, QVector<ItemAnalysis::Item> *items,
                   QString *failure);
    QVector<ItemAnalysis::Item> openedItems() const;
    bool writeBack(const Exam &exam, QString *failure);
    void closeAll();

    UseCaseContext m_context;
    bool m_analysed = false;
    int m_analysedExam = 0;
    ItemAnalysis::Rates m_rates;
    QVector<ItemAnalysis::Item> m_items;
    QVector<ItemAnalysis::Answer> m_answers;
    int m_itemCount = 0;
    double m_pointTotal = 0;
    ReadTimes m_times;
};
