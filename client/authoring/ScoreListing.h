#pragma once

#include <QString>
#include <QVector>

// The stored scores of an exam as the page lists them: a header and one tab-separated line a
// candidate.
namespace ScoreListing {

struct Row
{
    QString userid, username, score, fscore, qscore, tscore;
};

QString text(const QVector<Row> &rows);

} // namespace ScoreListing
