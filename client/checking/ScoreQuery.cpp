/*
 * Lists the session user's scores out of the module's CDSExamScore dataset. query opens the
 * dataset and sort only gives the open rows another index; both then hand over to rows, which
 * walks the dataset into plain values and counts the passes. The dataset stays open between calls,
 * so sort depends on an earlier query, and leave closes it and clears its filter and index for the
 * next user of the dataset.
 */
#include "ScoreQuery.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "statements/CheckingStatements.h"
#include "text/NumberText.h"
#include "text/Trim.h"

using namespace xumexam;

QStringList ScoreQuery::years() const
{
    QStringList years;
    // An ExamYear of 112 gives 103 to 112.
    for (int year = m_context.module.ExamYear - 9; year <= m_context.module.ExamYear; ++year)
        years << QString::number(year);
    return years;
}

QStringList ScoreQuery::categories()
{
    return {QStringLiteral("學期考試"), QStringLiteral("國考練習")};
}

QStringList ScoreQuery::sorts()
{
    return {QStringLiteral("考試日期"), QStringLiteral("學年學期"), QStringLiteral("課程名稱"),
            QStringLiteral("考試類型"), QStringLiteral("考試分數")};
}

bool ScoreQuery::red(double score)
{
    return NumberText::roundHalfEven(score) < 60;
}

ScoreQuery::Rows ScoreQuery::query(int category, int year)
{
    Rows result;
    ClientDataSet &scores = *m_context.module.CDSExamScore;
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        // An index left by an earlier sort is dropped before each try, so a new query does not
        // come up in the old order.
        scores.setIndexFieldNames(QString());
        if (DataSetSteps::openWith(scores, QLatin1String(statements::ExamScoreOfUserCategoryAndYear),
                                   {m_context.module.UserID, category + 1, year}, &result.message))
            return rows();
    }
    result.step = Failed;
    return result;
}

ScoreQuery::Rows ScoreQuery::sort(int sort)
{
    static const char *const fields[] = {"Examdate", "Examyear;ExamSemester", "Coursename", "Examtype",
                                         "Score"};
    ClientDataSet &scores = *m_context.module.CDSExamScore;
    // A position outside the list, or a closed dataset, changes no order; the rows are then read
    // as they stand.
    if (sort >= 0 && sort < 5 && scores.isActive())
        scores.setIndexFieldNames(QString::fromLatin1(fields[sort]));
    return rows();
}

ScoreQuery::Rows ScoreQuery::rows() const
{
    Rows result;
    ClientDataSet &scores = *m_context.module.CDSExamScore;
    for (scores.first(); !scores.eof(); scores.next()) {
        Row row;
        row.year = scores.text(QStringLiteral("examyear"));
        row.semester = scores.text(QStringLiteral("examsemester"));
        row.course = scores.text(QStringLiteral("coursename"));
        row.type = scores.text(QStringLiteral("examtype"));
        row.score = scores.number(QStringLiteral("score"));
        row.fill = scores.number(QStringLiteral("FScore"));
        row.essay = scores.number(QStringLiteral("QScore"));
        row.total = scores.number(QStringLiteral("TScore"));
        row.date = scores.value(QStringLiteral("examdate")).toDateTime();
        row.red = red(row.score);
        // The count takes the unrounded score while the colour takes the rounded one: 59.5 rounds
        // to 60 and is not red, yet it does not count as passed.
        result.passed += passed(row.score);
        result.rows << row;
    }
    scores.first();
    result.caption =
        QStringLiteral("共有 %1 筆分數資料 | 共有 %2 科及格").arg(result.rows.size()).arg(result.passed);
    result.step = Listed;
    return result;
}

void ScoreQuery::leave()
{
    ClientDataSet &scores = *m_context.module.CDSExamScore;
    scores.setFiltered(false);
    scores.setIndexFieldNames(QString());
    scores.close();
}
