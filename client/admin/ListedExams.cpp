/*
 * Turns the exam rows already open in the module into plain structs with their item counts, and
 * formats the listing's title and dates. The rows are copied first and counted afterwards, with
 * three queries for each exam, so 20 exams take 60. The caller must have opened CDSXumexamid
 * beforehand.
 */
#include "ListedExams.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "DateTimeText.h"
#include "statements/AuthoringStatements.h"
#include "text/Trim.h"

using namespace xumexam;

namespace ListedExams {

namespace {

// Opens the given data set for one exam and takes its record count; on failure count is left
// untouched and failure is filled by openWith.
bool countOf(ClientDataSet &dataSet, const QString &commandText, int examid, int *count, QString *failure)
{
    if (!DataSetSteps::openWith(dataSet, commandText, {examid}, failure))
        return false;
    *count = dataSet.recordCount();
    return true;
}

} // namespace

bool read(const UseCaseContext &context, QVector<ListedExam> *exams, QString *failure)
{
    TCM1 &module = context.module;
    ClientDataSet &rows = *module.CDSXumexamid;
    QVector<ListedExam> listed;
    for (rows.first(); !rows.eof(); rows.next()) {
        ListedExam exam;
        exam.examid = rows.integer(QStringLiteral("examid"));
        exam.examyear = rows.text(QStringLiteral("examyear"));
        exam.semester = rows.text(QStringLiteral("Semester"));
        exam.teacher = Trim(rows.text(QStringLiteral("teacher")));
        exam.coursename = Trim(rows.text(QStringLiteral("coursename")));
        exam.examdate = rows.value(QStringLiteral("examdate")).toDateTime();
        exam.examtime = rows.text(QStringLiteral("examtime"));
        exam.examidkey = rows.text(QStringLiteral("Examidkey"));
        listed << exam;
    }
    // The loop above moved the shared cursor to the end, so it is put back on the first row.
    rows.first();
    for (ListedExam &exam : listed) {
        if (!countOf(*module.CDSExamitem, QLatin1String(statements::ExamitemOfExam), exam.examid,
                     &exam.choiceItems, failure) ||
            !countOf(*module.CDSExamFill, QLatin1String(statements::ExamFillOfExam), exam.examid,
                     &exam.fillKeys, failure) ||
            !countOf(*module.CDSExamAns, QLatin1String(statements::ExamAnsOfExam), exam.examid,
                     &exam.essayItems, failure))
            return false;
    }
    *exams = listed;
    return true;
}

QString titleLine(const QDate &day, const QString &institutionTitle)
{
    return dateText(day) + QStringLiteral(" ") + institutionTitle + QStringLiteral("電腦測驗各科試題資訊");
}

QString dateText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy/MM/dd"));
}

QString dateTimeText(const QDateTime &at)
{
    // The qualification matters: without it the name would find this very function, which would
    // call itself endlessly.
    return xumexam::dateTimeText(at);
}

} // namespace ListedExams
