/*
 * Follows a question text through its three stages: load reads a file into lines, strip removes
 * the numbering and the markers, and items turns groups of seven lines into items. The output of
 * one stage is the input of the next, and strip and items must be given the same Format, exam or
 * bank, because the two differ in markers and in how they treat blanks. When a stage refuses, its
 * message is shown to the user, so the tests compare it word for word. No server is involved; the
 * files are written to a temporary folder.
 */
#include "ChoiceText.h"
#include "text/CodePage.h"
#include "text/TextFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

using namespace xumexam;

namespace {

// An item is always seven lines: question, choices A to D, answer, points. The blanks at some line
// ends and the lower-case "ans b" are intended, since later stages have to trim the former and
// capitalize the latter.
const QStringList FirstItem = {"001下列有關治療活動與所屬介入階段的配對，何者正確？ ",
                               "(A) 在家中煮菜－目的性活動 ",
                               "(B) 在治療床上練習坐立平衡－職能活動 ",
                               "(C) 滑車運動－增進能力性（enabling）活動 ",
                               "(D) 拼形狀板－附屬（adjunctive）方法",
                               "ans b",
                               "Sco 1.5"};
const QStringList SecondItem = {"002 從那一脊髓神經節以下，受傷時就不會影響呼吸功能？",
                                "(A) 腰髓第二節",
                                "(B) 胸髓第二節",
                                "(C) 胸髓第六節",
                                "(D) 胸髓第十二節",
                                "Ans B",
                                "Sco 2"};
// The bank format has its own markers: two digits instead of three, "A." instead of "(A)", and the
// shorter An and Sc.
const QStringList BankItem = {
    "01 下列何者為長骨?", "A. 股骨", "B. 腕骨", "C. 胸骨", "D. 頂骨", "An A", "Sc 1.25"};

// lines is taken by value, so the shared constants stay unchanged. index counts from 0 and must
// lie inside the list.
QStringList withLine(QStringList lines, int index, const QString &line)
{
    lines[index] = line;
    return lines;
}

TEST(ChoiceTextTest, FilesLoadByTheirMarkElseInTheCodePageAndReportTheirLines)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const CodePage cp950(QStringLiteral("CP950"));
    // Blank lines, one of them made of spaces, stand between the items and at the end. They must
    // not count, so 14 lines remain.
    const QString spaced = FirstItem.join("\r\n") + "\r\n\r\n   \r\n" + SecondItem.join("\r\n") + "\r\n\r\n";
    const QString fifteen = (FirstItem + SecondItem + QStringList{"003 多一行"}).join("\n");
    const auto file = [&](const char *name, const QByteArray &bytes) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(TextFile::writeBytes(path, bytes));
        return path;
    };
    QByteArray binary("001 ok\n(A) x\n\x01\x00\x02\x00", 20);
    const struct
    {
        QString path;
        bool ok;
        int lines;
        QString message;
    } cases[] = {
        {file("bom.txt", TextFile::utf8WithByteOrderMark(spaced)), true, 14, "共有 14 列 |可載入試題 2 題!"},
        {file("cp950.txt", cp950.fromUnicode(fifteen)), true, 15, "共有 15 列 |可能不足 6 列!"},
        {file("utf16.txt", QByteArray("\xFF\xFE") +
                               QByteArray(reinterpret_cast<const char *>(spaced.utf16()), spaced.size() * 2)),
         true, 14, "共有 14 列 |可載入試題 2 題!"},
        {file("ascii.txt", "001 one line only\n\n"), true, 1, ""},
        // UTF-8 without a mark is read in the code page, where its Chinese does not decode.
        {file("nobom.txt", ("001 plain\n" + FirstItem.join("\n")).toUtf8()), false, 0,
         "第 2 行無法以 CP950 編碼讀取，請另存為 UTF-8 (含 BOM) 或 CP950 文字檔!"},
        {file("binary.txt", binary), false, 0, "第 3 行含有控制碼，檔案不是文字檔!"},
        {file("huge.txt", QByteArray(5 * 1024 * 1024, 'a')), false, 0, "檔案超過 4 MB，不是試題文字檔!"},
    };
    for (const auto &c : cases) {
        const ChoiceText::Loaded loaded = ChoiceText::load(c.path, cp950);
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(loaded.ok, c.ok);
        EXPECT_EQ(loaded.lines.size(), c.lines);
        EXPECT_EQ(loaded.message, c.message);
    }
    // Loading leaves the lines as they are: the first line still has its blank at the end.
    // Trimming is left to strip.
    const ChoiceText::Loaded cp950Loaded = ChoiceText::load(folder.filePath("cp950.txt"), cp950);
    EXPECT_EQ(cp950Loaded.lines.first(), FirstItem.first());
    EXPECT_EQ(ChoiceText::load(folder.filePath("bom.txt"), cp950).lines, FirstItem + SecondItem);
    EXPECT_FALSE(ChoiceText::load(folder.filePath("missing.txt"), cp950).ok);
}

TEST(ChoiceTextTest, StrippingChecksShapeNumberingAndScoresAndKeepsTheTextWhenRefused)
{
    // This follows the text of the question concerned, so the user can find the item even though
    // its number has been removed.
    const QString hidden = QStringLiteral("\r\n該題配分可能有隱藏碼，請修正! ");
    const QStringList exam = FirstItem + QStringList{"", "  "} + SecondItem;
    // 7 + 1 + 7 = 15 lines, because the blank one counts here.
    const QStringList bankWithBlank = BankItem + QStringList{""} + BankItem;
    // 15 lines are 15 / 7 = 2.14 items, one line more than two items and six fewer than three. An
    // exam number needs three digits, a bank number two. The points must be a plain number: a
    // non-breaking space, a letter or a second dot behind it is refused, and the first two of
    // these are easy to miss on the screen.
    const struct
    {
        const char *name;
        QStringList lines;
        ChoiceText::Format format;
        QString message; // empty when stripped
    } cases[] = {
        {"exam", exam, ChoiceText::Format::exam(), ""},
        {"fifteen lines", exam + QStringList{"003"}, ChoiceText::Format::exam(),
         "匯入題數共: 2.14，資料可能多出 1 行或少 6 行! 請再確認!"},
        {"no number", withLine(FirstItem, 0, "(A) 無編號"), ChoiceText::Format::exam(),
         "輸入試題編號格式有誤，或無須再去標，請檢查!"},
        {"two digits only", withLine(FirstItem, 0, "01 題目"), ChoiceText::Format::exam(),
         "輸入試題編號格式有誤，或無須再去標，請檢查!"},
        {"non-breaking space", withLine(FirstItem, 6, QStringLiteral("Sco 1.5\u00A0")),
         ChoiceText::Format::exam(), "下列有關治療活動與所屬介入階段的配對，何者正確？" + hidden},
        {"letter after the points", withLine(SecondItem, 6, "Sco 1.5a"), ChoiceText::Format::exam(),
         "從那一脊髓神經節以下，受傷時就不會影響呼吸功能？" + hidden},
        {"bank", BankItem + BankItem, ChoiceText::Format::bank(), ""},
        // The bank keeps blank lines, so they count.
        {"bank blank line", bankWithBlank, ChoiceText::Format::bank(),
         "匯入題數共:2.14，資料可能多出 1 行或少 6 行! 請再確認!"},
        {"bank numbering", withLine(BankItem, 0, "1 題目"), ChoiceText::Format::bank(),
         "標題格式不符或不須再去標"},
        {"bank points", withLine(BankItem, 6, "Sc1.2.5"), ChoiceText::Format::bank(),
         " 下列何者為長骨?" + hidden},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ChoiceText::Stripped stripped = ChoiceText::strip(c.lines, c.format);
        EXPECT_EQ(stripped.ok, c.message.isEmpty());
        EXPECT_EQ(stripped.message, c.message);
        // A refusal hands back the lines exactly as they came in, so the user can correct the text
        // and try again.
        if (!stripped.ok) {
            EXPECT_EQ(stripped.lines, c.lines);
        }
    }

    const ChoiceText::Stripped stripped = ChoiceText::strip(exam, ChoiceText::Format::exam());
    ASSERT_EQ(stripped.lines.size(), 14);
    // In the exam format the marker goes together with the blanks around the text. The answer is
    // still a small b here; capitals come with items.
    EXPECT_EQ(stripped.lines.mid(0, 7),
              QStringList({"下列有關治療活動與所屬介入階段的配對，何者正確？", "在家中煮菜－目的性活動",
                           "在治療床上練習坐立平衡－職能活動", "滑車運動－增進能力性（enabling）活動",
                           "拼形狀板－附屬（adjunctive）方法", "b", "1.5"}));
    EXPECT_EQ(stripped.lines.at(7), "從那一脊髓神經節以下，受傷時就不會影響呼吸功能？");
    // Stripped text has no number left, so a second stripping is refused.
    EXPECT_FALSE(ChoiceText::strip(stripped.lines, ChoiceText::Format::exam()).ok);

    const ChoiceText::Stripped bank = ChoiceText::strip(BankItem, ChoiceText::Format::bank());
    // In the bank format only the marker itself is cut, so the blank behind it stays in front of
    // each text.
    EXPECT_EQ(bank.lines,
              QStringList({" 下列何者為長骨?", " 股骨", " 腕骨", " 胸骨", " 頂骨", " A", " 1.25"}));
}

TEST(ChoiceTextTest, StrippedLinesBecomeItemsOrNoneWithTheFaultyLine)
{
    const QStringList exam = ChoiceText::strip(FirstItem + SecondItem, ChoiceText::Format::exam()).lines;
    const ChoiceText::Items items = ChoiceText::items(exam, ChoiceText::Format::exam(), "TempExam");
    ASSERT_TRUE(items.ok) << items.message.toStdString();
    ASSERT_EQ(items.items.size(), 2);
    // The answer is now a capital B, while the points remain text and are not converted to a
    // number.
    EXPECT_EQ(items.items.at(0).question, "下列有關治療活動與所屬介入階段的配對，何者正確？");
    EXPECT_EQ(items.items.at(0).answer, "B");
    EXPECT_EQ(items.items.at(0).score, "1.5");
    EXPECT_EQ(items.items.at(1).choiced, "胸髓第十二節");

    const QStringList bankLines = ChoiceText::strip(BankItem, ChoiceText::Format::bank()).lines;
    const ChoiceText::Items bank = ChoiceText::items(bankLines, ChoiceText::Format::bank(), "NaExam");
    ASSERT_TRUE(bank.ok);
    // The blank left by strip is carried into the item, in the answer as well.
    EXPECT_EQ(bank.items.at(0).question, " 下列何者為長骨?");
    EXPECT_EQ(bank.items.at(0).answer, " A");
    EXPECT_EQ(bank.items.at(0).choicea, " 股骨");

    const struct
    {
        const char *name;
        QStringList lines;
        QString message;
    } refused[] = {
        {"not whole items", exam.mid(0, 8), "試題共 8 行，不是 7 行一題!"},
        {"question too long", withLine(exam, 7, QString(1001, QChar(0x984C))),
         "第 8 行: 「題目」最多 1000 字，目前 1001 字!"},
        {"choice too long", withLine(exam, 10, QString(201, 'x')),
         "第 11 行: 「C」最多 200 字，目前 201 字!"},
        {"not stripped", FirstItem, "第 6 行: 「答案」最多 2 字，目前 5 字!"},
        {"points not a number", withLine(exam, 13, "2x"), "第 14 行: 配分「2x」不是數字!"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        const ChoiceText::Items none = ChoiceText::items(c.lines, ChoiceText::Format::exam(), "TempExam");
        EXPECT_FALSE(none.ok);
        // One faulty line discards everything, even when the first item is in order, so an import
        // is never half done.
        EXPECT_TRUE(none.items.isEmpty());
        EXPECT_EQ(none.message, c.message);
    }
}

} // namespace
