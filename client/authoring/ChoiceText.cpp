/*
 * Turns a teacher's prepared text into checked multiple-choice items in three steps. load reads
 * and screens the file and drops blank lines, strip cuts the marker off each line, and items
 * groups seven lines into one ItemFields. The steps share no state: the caller hands the lines on,
 * and strip and items expect the same Format. Each step answers with ok and a message, and the
 * first problem found ends it.
 */
#include "ChoiceText.h"

#include "FieldWidths.h"
#include "text/NumberText.h"
#include "text/TextFile.h"
#include "text/TextLines.h"
#include "text/Trim.h"

#include <cmath>
#include <QFileInfo>
#include <QRegularExpression>

using namespace xumexam;

namespace ChoiceText {

namespace {

// Far above any paper; a larger file is not one, and reading it would stall the page.
constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

// Only the characters of a number: Qt's own conversion skips other white space, such as the
// non-breaking space a word processor leaves behind, which the score column would not take.
bool readsAsNumber(const QString &text)
{
    // The pattern takes "5", "2.5", ".5" and "1e1", but not "2 5" or an empty text. It has no
    // bound on size, so "1e999" matches; its conversion gives infinity, which the isfinite test
    // refuses.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString trimmed = Trim(text);
    return number.match(trimmed).hasMatch() && std::isfinite(trimmed.toDouble());
}

QStringList withoutBlank(const QStringList &lines)
{
    QStringList kept;
    for (const QString &line : lines) {
        if (!Trim(line).isEmpty())
            kept << line;
    }
    return kept;
}

} // namespace

Format Format::exam()
{
    // The values follow the order in which Format declares its members. Swapping two of the
    // booleans would still compile.
    return {3,
            true,
            true,
            true,
            QStringLiteral("匯入題數共: "),
            QStringLiteral("輸入試題編號格式有誤，或無須再去標，請檢查!")};
}

Format Format::bank()
{
    // With stripDropsBlank off, a blank line still in the text counts as one of the seven lines of
    // an item.
    return {
        2, false, false, false, QStringLiteral("匯入題數共:"), QStringLiteral("標題格式不符或不須再去標")};
}

Loaded load(const QString &path, const CodePage &codePage)
{
    Loaded loaded;
    const QFileInfo info(path);
    // The size is tested before the whole file is read into memory. A path that is not a file goes
    // on to the read, whose error then becomes the message.
    if (info.isFile() && info.size() > MaxFileBytes) {
        loaded.message = QStringLiteral("檔案超過 %1 MB，不是試題文字檔!").arg(MaxFileBytes / (1024 * 1024));
        return loaded;
    }
    QString whole;
    QString error;
    if (!TextFile::read(path, codePage, &whole, &error)) {
        loaded.message = QStringLiteral("檔案無法讀取: %1").arg(error);
        return loaded;
    }
    // Blank lines stay in until the checks are over, so that i + 1 is the line number the teacher
    // sees in the file.
    const QStringList lines = TextLines::split(whole);
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(QChar(0))) {
            loaded.message = QStringLiteral("第 %1 行含有控制碼，檔案不是文字檔!").arg(i + 1);
            return loaded;
        }
        if (lines.at(i).contains(QChar::ReplacementCharacter)) {
            loaded.message =
                QStringLiteral("第 %1 行無法以 %2 編碼讀取，請另存為 UTF-8 (含 BOM) 或 %2 文字檔!")
                    .arg(i + 1)
                    .arg(codePage.name());
            return loaded;
        }
    }
    loaded.ok = true;
    loaded.lines = withoutBlank(lines);
    loaded.message = countReport(loaded.lines.size());
    return loaded;
}

QString countReport(int lines)
{
    if (lines <= 1)
        return {};
    const QString lead = QStringLiteral("共有 %1 列 |").arg(lines);
    // 16 lines leave 2 over after two items, so 5 are reported as lacking.
    if (lines % LinesPerItem != 0)
        return lead + QStringLiteral("可能不足 %1 列!").arg(LinesPerItem - lines % LinesPerItem);
    return lead + QStringLiteral("可載入試題 %1 題!").arg(lines / LinesPerItem);
}

Stripped strip(const QStringList &lines, const Format &format)
{
    Stripped result;
    result.lines = lines;
    const QStringList source = format.stripDropsBlank ? withoutBlank(lines) : lines;
    const int count = int(source.size());
    // For 16 lines the message offers both readings, 2 too many or 5 too few. No lines at all pass
    // this test and are refused by the numbering check, because the first line is then empty.
    if (count % LinesPerItem != 0) {
        result.message = format.countLead + NumberText::twoDecimals(double(count) / LinesPerItem) +
                         QStringLiteral("，資料可能多出 %1 行或少 %2 行! 請再確認!")
                             .arg(count % LinesPerItem)
                             .arg(LinesPerItem - count % LinesPerItem);
        return result;
    }
    // Only the first line is tested, and untrimmed: its first markerWidth characters must all be
    // the digits 0 to 9. Text already stripped normally fails here, which keeps a second strip
    // from cutting into the questions.
    const QString number = source.value(0).left(format.markerWidth);
    bool numbered = number.size() == format.markerWidth;
    for (const QChar c : number)
        numbered = numbered && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!numbered) {
        result.message = format.numberingRefused;
        return result;
    }
    QStringList stripped;
    for (const QString &line : source) {
        // The line is trimmed before the cut, so indentation does not count as part of the marker:
        // "  (A)Paris" with width 3 gives "Paris".
        const QString rest = Trim(line).mid(format.markerWidth);
        stripped << (format.trimAfterStrip ? Trim(rest) : rest);
    }
    // Points stand on the last line of each item, at indexes 6, 13, 20 and so on. Six lines back
    // is the question, which opens the message so that the item can be found.
    for (int i = LinesPerItem - 1; i < stripped.size(); i += LinesPerItem) {
        if (!readsAsNumber(stripped.at(i))) {
            result.message =
                stripped.at(i - (LinesPerItem - 1)) + QStringLiteral("\r\n該題配分可能有隱藏碼，請修正! ");
            return result;
        }
    }
    result.ok = true;
    result.lines = stripped;
    return result;
}

Items items(const QStringList &lines, const Format &format, const QString &table)
{
    Items result;
    QVector<ItemFields> items;
    if (lines.size() % LinesPerItem != 0) {
        result.message = QStringLiteral("試題共 %1 行，不是 %2 行一題!").arg(lines.size()).arg(LinesPerItem);
        return result;
    }
    static const struct
    {
        const char *field;
        const char *caption;
    } columns[] = {{"question", "題目"}, {"choicea", "A"}, {"choiceb", "B"},
                   {"choicec", "C"},     {"choiced", "D"}, {"Answer", "答案"}};
    // The size check above makes first + 6 a valid index in each round.
    for (int first = 0; first < lines.size(); first += LinesPerItem) {
        ItemFields item;
        item.question = format.itemTrimmed ? Trim(lines.at(first)) : lines.at(first);
        item.choicea = lines.at(first + 1);
        item.choiceb = lines.at(first + 2);
        item.choicec = lines.at(first + 3);
        item.choiced = lines.at(first + 4);
        item.answer = format.itemTrimmed ? Trim(lines.at(first + 5)).toUpper() : lines.at(first + 5);
        item.score = Trim(lines.at(first + 6));
        const QString texts[] = {item.question, item.choicea, item.choiceb,
                                 item.choicec,  item.choiced, item.answer};
        for (int k = 0; k < 6; ++k) {
            const QString overLong = FieldWidths::overLong(
                table,
                {{QString::fromLatin1(columns[k].field), QString::fromUtf8(columns[k].caption), texts[k]}});
            if (!overLong.isEmpty()) {
                result.message = QStringLiteral("第 %1 行: %2").arg(first + k + 1).arg(overLong);
                return result;
            }
        }
        if (!readsAsNumber(item.score)) {
            result.message = QStringLiteral("第 %1 行: 配分「%2」不是數字!").arg(first + 7).arg(item.score);
            return result;
        }
        items << item;
    }
    result.ok = true;
    // Items are handed over only after the last one passed, so a refusal never gives out part of a
    // paper.
    result.items = items;
    return result;
}

} // namespace ChoiceText
