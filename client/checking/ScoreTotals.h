#pragma once

#include "CheckedExam.h"
#include "Outcome.h"
#include "ScoreReport.h"
#include "UseCaseContext.h"

#include <functional>
#include <QVector>

// The teacher's operations on the stored results of one exam: a choice key corrected for
// everyone, a second answer accepted, an item given to everyone, the choice part scored again,
// every student's parts merged into one total row, a student's scores entered by hand, and the
// score report with its CSV file.
class ScoreTotals
{
public:
    enum Step
    {
        Done,
        Nothing, // nothing matched: nothing written, nothing to say
        Refused, // a message says why; nothing was written
        Failed,  // the server could not be asked or refused the rows; what was sent before stays
    };
    using Result = Outcome<Step>;
    struct Count : Outcome<Step>
    {
        int rows = 0;
        QString followUp; // shown after the message
    };
    struct Report : Outcome<Step>
    {
        ScoreReport::Report report;
    };

    explicit ScoreTotals(UseCaseContext context) : m_context(context) {}

    // The item's key and every choice row of it in the year and semester.
    Result changeKey(int itemId, const QString &newAnswer, int year, int semester);
    // The rows of the exam's item keyed `key` and answered `accepted` get the answer as key and "O".
    Count acceptSecondAnswer(int examid, const QString &itemId, const QString &key, const QString &accepted,
                             int year, int semester);
    // Every row of the item, in every exam, is marked right.
    Result giveAll(const QString &itemId);
    // A student with choice rows and no score row gets a complete one, as the merge writes it.
    Result rescore(const CheckedExam &exam, const QVector<StudentId> &students, int year, int semester);
    // Each student's automatic rows are replaced by one merged row in one change packet, so a
    // failure leaves the old rows; hand-entered rows stay. onStudent: the one being merged.
    Result merge(const CheckedExam &exam, const QVector<StudentId> &students, int year, int semester,
                 const std::function<void(int)> &onStudent = {});

    // The checks of a hand entry: the id an integer, each kind's points a number.
    static bool handEntryIdValid(const QString &typed);
    static bool handEntryPointsValid(const QString &typed);
    // The texts as the entry's questions took them: "0" for a kind the exam lacks.
    Result enterByHand(const CheckedExam &exam, const QString &id, const QString &choice, const QString &fill,
                       const QString &essay);

    Report report(int examid);
    // The report's lines into path, in the ANSI code page; the failure's text, else empty.
    QString saveCsv(const QString &path, const QStringList &lines);

private:
    struct Kept;
    bool keptFields(const PaperKey &paper, const CheckedExam &exam, Kept *kept, QString *failure);
    bool mergeStudent(const CheckedExam &exam, const PaperKey &paper, QString *failure);

    UseCaseContext m_context;
};
