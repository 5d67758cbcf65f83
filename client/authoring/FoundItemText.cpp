/*
 * Turns one data row into the text lines of a found item, with text columns trimmed on the way.
 * The source steers two choices: which correct rate is shown, and whether the star line stands
 * before or after the answer. The row is only read, and nothing is kept between calls.
 */
#include "FoundItemText.h"

#include "ClientDataSet.h"
#include "text/NumberText.h"
#include "text/Trim.h"

using namespace xumexam;

namespace FoundItemText {

QStringList lines(const ClientDataSet &row, BankSearch::Source source)
{
    const auto text = [&row](const char *field) { return Trim(row.text(QString::fromLatin1(field))); };
    const int isimage = row.integer(QStringLiteral("isimage"));
    const QString stars = QStringLiteral("★★★★★本題有未顯示圖片★★★★★");
    // A source that is neither bank shows CorrectR twice, on the id line and after the answer.
    // SharedBank shows no rate at all.
    const bool ownItems = source != BankSearch::NationalBank && source != BankSearch::SharedBank;
    // The national-exam bank keeps no CorrectR; its rate comes from its use counts.
    const QString correctRate =
        ownItems ? NumberText::twoDecimals(row.number(QStringLiteral("CorrectR"))) : QString();

    QStringList out;
    out << QStringLiteral("試題編號: ") + text("id") +
               (ownItems ? QStringLiteral("  答對率: ") + correctRate + QStringLiteral("%") : QString());
    if (isimage > 0)
        out << QStringLiteral("圖片編號:  ") + QString::number(isimage);
    out << QStringLiteral("題目 ") + text("question") << QStringLiteral("A.") + text("choicea")
        << QStringLiteral("B.") + text("choiceb") << QStringLiteral("C.") + text("choicec")
        << QStringLiteral("D.") + text("choiced");
    if (isimage > 0 && source == BankSearch::MyItems)
        out << stars;
    out << QStringLiteral("答案") + text("Answer");
    if (ownItems) {
        out << QStringLiteral("答對率: ") + correctRate;
    } else if (source == BankSearch::NationalBank) {
        // With usedN 8 and Wrongn 2 the value is 1 - 2/8 = 0.75; the cast to double prevents an
        // integer division, which would give 0. A usedN of 0 leaves the line out instead of
        // dividing by it.
        const int used = row.integer(QStringLiteral("usedN"));
        if (used > 0)
            out << QStringLiteral("答對率: ") +
                       NumberText::twoDecimals(1.0 - double(row.integer(QStringLiteral("Wrongn"))) / used);
    }
    if (isimage > 0 && source != BankSearch::MyItems)
        out << stars;
    out << QString();
    return out;
}

} // namespace FoundItemText
