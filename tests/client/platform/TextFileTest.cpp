/*
 * Checks reading and writing of text in UTF-8, UTF-16 and a legacy code page, and the splitting
 * and joining of lines. Reading goes by a byte order mark if there is one and otherwise by the
 * code page given. Writing is tested as a round trip: lines are joined, written, compared byte for
 * byte, then read back and split into the same lines.
 */
#include "text/TextFile.h"
#include "text/TextLines.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace xumexam;

namespace {

// "中文測驗" in Big5.
const QByteArray Big5Text = QByteArray::fromHex("a4a4a4e5b4fac5e7");
const QString ChineseText = QStringLiteral("中文測驗");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives no bytes, which then fails the comparison with the
    // non-empty text expected.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TextFileTest, ReadsByByteOrderMarkElseInTheCodePage)
{
    const CodePage cp950(QStringLiteral("CP950"));
    ASSERT_TRUE(cp950.isValid());
    // The marks are not part of the decoded text. Bytes that cannot be decoded become U+FFFD
    // without losing their neighbours: A, FF, B keeps both letters, and three bytes of Big5 give 中
    // and one replacement for the lone lead byte. The literal with FF is split because B would
    // otherwise be read as part of the hex escape.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF" + ChineseText.toUtf8(), ChineseText},
        {"UTF-16 LE mark", QByteArray::fromHex("fffe2d4e87652c6e579a"), ChineseText},
        {"UTF-16 BE mark", QByteArray::fromHex("feff4e2d65876e2c9a57"), ChineseText},
        {"code page", Big5Text + "\r\nA1", ChineseText + QStringLiteral("\r\nA1")},
        {"undefined byte",
         QByteArray("A\xFF"
                    "B"),
         QStringLiteral("A\uFFFDB")},
        {"cut-off character", Big5Text.left(3), QStringLiteral("中\uFFFD")},
        {"empty", QByteArray(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextFile::decode(c.bytes, cp950).toStdString(), c.expected.toStdString()) << c.name;
}

TEST(TextFileTest, WritesUtf8WithMarkOrTheCodePageWithTheLineEndsAsked)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const CodePage cp950(QStringLiteral("CP950"));
    const QStringList lines{QStringLiteral("s1001"), ChineseText};

    const QString utf8 = folder.filePath(QStringLiteral("Quiz.txt"));
    // join() ends the last line too, so two lines give two line ends.
    ASSERT_TRUE(TextFile::writeUtf8(utf8, TextLines::join(lines, LineEnding::CrLf)));
    EXPECT_EQ(readAll(utf8), "\xEF\xBB\xBF"
                             "s1001\r\n" +
                                 ChineseText.toUtf8() + "\r\n");

    const QString ansi = folder.filePath(QStringLiteral("score.csv"));
    ASSERT_TRUE(TextFile::writeInCodePage(ansi, TextLines::join(lines, LineEnding::Lf), cp950));
    EXPECT_EQ(readAll(ansi), "s1001\n" + Big5Text + "\n");

    QString text;
    ASSERT_TRUE(TextFile::read(ansi, cp950, &text));
    EXPECT_EQ(TextLines::split(text), lines);
    // The same code page is passed for the UTF-8 file, so this passes only if the mark takes
    // precedence over it.
    ASSERT_TRUE(TextFile::read(utf8, cp950, &text));
    EXPECT_EQ(TextLines::split(text), lines);

    QString error;
    EXPECT_FALSE(TextFile::read(folder.filePath(QStringLiteral("missing.txt")), cp950, &text, &error));
    EXPECT_FALSE(error.isEmpty());
    // An unknown code page makes the write fail instead of falling back on another encoding.
    EXPECT_FALSE(TextFile::writeInCodePage(ansi, text, CodePage(QStringLiteral("NO-SUCH-PAGE")), &error));
}

TEST(TextFileTest, CharactersTheCodePageLacksBecomeQuestionMarks)
{
    const CodePage cp950(QStringLiteral("CP950"));
    // The Korean syllable and the emoji give one question mark each, although the emoji takes two
    // UTF-16 units. The expected literal is split because the letter a would otherwise extend the
    // hex escape before it.
    EXPECT_EQ(cp950.fromUnicode(QStringLiteral("中a한😀文")), QByteArray("\xA4\xA4"
                                                                        "a??\xA4\xE5"));
    EXPECT_FALSE(CodePage(QStringLiteral("NO-SUCH-PAGE")).isValid());
}

TEST(TextFileTest, SplitsLinesAsTheSystemsStringListsDo)
{
    // A carriage return with line feed is one line end, and either alone is one too. A line end
    // closes a line and does not open another, so a lone one gives a single empty line and empty
    // text gives none. Spaces stay.
    const struct
    {
        QString text;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("a\r\nb\nc\rd"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {QStringLiteral(" exam2 \r\n"), {QStringLiteral(" exam2 ")}},
        {QStringLiteral("a\n\nb\n"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("\r\n"), {QString()}},
        {QString(), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextLines::split(c.text), c.lines) << c.text.toStdString();
}

} // namespace
