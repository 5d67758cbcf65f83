/*
 * Formats score rows as tab-separated text under a fixed header; the last three scores are joined
 * before trimming, so the tabs between filled ones stay.
 */
#include "ScoreListing.h"

#include "text/Trim.h"

#include <QStringList>

using xumexam::Trim;

namespace ScoreListing {

QString text(const QVector<Row> &rows)
{
    QStringList lines{QStringLiteral("學號\t\t姓名\t選擇分數\t填充分數\t問答分數\t總分")};
    const QString tab = QStringLiteral("\t");
    for (const Row &row : rows)
        lines << Trim(row.userid) + tab + Trim(row.username) + tab + Trim(row.score) + tab +
                     Trim(row.fscore + tab + row.qscore + tab + row.tscore);
    return lines.join(QLatin1Char('\n'));
}

} // namespace ScoreListing
