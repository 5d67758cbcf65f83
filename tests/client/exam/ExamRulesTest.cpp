/*
 * Checks that the exam rules file is decoded correctly and split into lines. Each case writes raw
 * bytes to Examrule.txt in a temporary folder and loads them back with CP950 as the fallback code
 * page.
 */
#include "ExamRules.h"
#include "files/WorkingFolder.h"
#include "text/CodePage.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(ExamRulesTest, TheRulesAreReadByByteOrderMarkElseInTheCodePage)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        // "一、準時入場" and "二、禁止交談" in Big5
        {"code page",
         QByteArray::fromHex("a440a142b7c7aec9a44ab3f5") + "\r\n" +
             QByteArray::fromHex("a447a142b854a4eea5e6bdcd"),
         {QStringLiteral("一、準時入場"), QStringLiteral("二、禁止交談")}},
        {"UTF-8 with a byte-order mark",
         QByteArray("\xEF\xBB\xBF") + QStringLiteral("一、準時入場\n").toUtf8(),
         {QStringLiteral("一、準時入場")}},
    };
    const xumexam::CodePage big5(QStringLiteral("CP950"));
    for (const auto &c : cases) {
        // A fresh folder for each case keeps one case's file from being read by the next.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("Examrule.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Closing flushes the bytes to disk before load opens the file by its path.
        file.close();
        EXPECT_EQ(ExamRules::load(xumexam::WorkingFolder(dir.path()), big5), c.lines) << c.what;
    }
    QTemporaryDir empty;
    // A folder without the file gives an empty list.
    EXPECT_TRUE(ExamRules::load(xumexam::WorkingFolder(empty.path()), big5).isEmpty());
}

} // namespace
