#include "CheckedPracticePaper.h"

#include "DateTimeText.h"
#include "text/NumberText.h"

using namespace xumexam;

namespace CheckedPracticePaper {

namespace {

const RunFormat kNormal{10, false, Qt::black};
const RunFormat kHeading{14, true, Qt::black};
const RunFormat kRed{10, false, Qt::red};
const RunFormat kTotal{16, true, Qt::red};

QString points(double value)
{
    // Gives up to six significant digits without trailing zeros, so 1.25 stays "1.25" and 2.0
    // becomes "2"; the total uses two fixed decimals instead.
    return QString::number(value);
}

} // namespace

QString momentText(const QDateTime &moment)
{
    return xumexam::dateTimeText(moment);
}

RichDocument seed(const QDateTime &printed)
{
    RichDocument document;
    document.setFormat(kNormal);
    document.addText(QStringLiteral("澄嵐大學 電腦測驗電子核對試卷   列印時間: ") + momentText(printed));
    return document;
}

RichDocument compose(const Header &header, const QVector<Item> &items, double total, int right, int wrong,
                     const RichDocument &seedDocument)
{
    RichDocument paper;
    paper.setFormat(kHeading);
    paper.addText(QStringLiteral("澄嵐大學電腦國考模擬測驗考畢試卷 \r\n"));
    paper.setFormat(kNormal);
    paper.addText(QStringLiteral("學年度: ") + QString::number(header.examYear) + QStringLiteral("  系所: ") +
                  header.department + QStringLiteral("  科目: ") + header.course + QStringLiteral("\r\n"));
    paper.addText(QStringLiteral("學號: ") + header.userId + QStringLiteral("  ") + QStringLiteral("姓名: ") +
                  header.userName + QStringLiteral("\r\n"));
    paper.addText(QStringLiteral("使用時間: ") + header.elapsed + QStringLiteral(" 考試時間: ") +
                  header.length + QStringLiteral(" 分") + QStringLiteral("\r\n"));
    paper.setFormat(kHeading);
    paper.addText(QStringLiteral("試題內容:"));
    paper.setFormat(kNormal);
    static const char *const letters[4] = {"(A) ", "(B) ", "(C) ", "(D) "};
    // Counts from 1 because k is also the printed item number; the list itself is read at k - 1.
    for (int k = 1; k <= items.size(); ++k) {
        const Item &item = items.at(k - 1);
        paper.addLineBreak();
        paper.addText(QString::number(k) + QStringLiteral(". ") + item.question + QStringLiteral(" (編號: ") +
                      QString::number(item.id) + QStringLiteral(" 配分: ") + points(item.points) +
                      QStringLiteral(" 分)"));
        for (int c = 0; c < 4; ++c) {
            paper.addLineBreak();
            paper.addText(QString::fromLatin1(letters[c]) + item.choices.at(size_t(c)));
        }
        // An item whose image is null still gets both line breaks, only without a picture between
        // them.
        if (item.hasPicture) {
            paper.addLineBreak();
            if (!item.picture.isNull())
                paper.addPicture(item.picture, QSize(PictureWidth, PictureHeight));
            paper.addLineBreak();
        }
        paper.addLineBreak();
        paper.setFormat(kRed);
        paper.addText(QStringLiteral("答案: ") + item.key + QStringLiteral("---- 回答: ") + item.answer +
                      QStringLiteral("----") + (item.right ? QStringLiteral(" O ") : QStringLiteral(" X ")));
        paper.setFormat(kNormal);
        paper.addLineBreak();
        // The break above is written in either case, so an item without a detailed answer is
        // followed by a blank line.
        if (!item.detail.isEmpty())
            paper.addText(QStringLiteral("本題詳答: ") + item.detail);
    }
    paper.addLineBreak();
    paper.setFormat(kTotal);
    paper.addText(QStringLiteral("本次考試總分: ") + NumberText::twoDecimals(total) + QStringLiteral("\r\n"));
    paper.addText(QStringLiteral("答對題數: ") + QString::number(right) + QStringLiteral("   答錯題數: ") +
                  QString::number(wrong) + QStringLiteral("\r\n"));
    paper.setFormat(kNormal);
    paper.append(seedDocument);
    return paper;
}

} // namespace CheckedPracticePaper
