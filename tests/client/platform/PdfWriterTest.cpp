#include "documents/PdfWriter.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace xumexam;

namespace {

QString pdfText(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(reader.waitForFinished(30000)) << "pdftotext (poppler-utils) must be installed";
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The text layer reads back what is drawn, character for character: the item numbers whole and
// each Chinese character as itself, not as a radical or compatibility form drawn by the same glyph.
TEST(PdfWriterTest, TheTextLayerReadsBackExactlyWhatIsDrawn)
{
    const QStringList lines = {
        QStringLiteral("001. 下列何者是人體最大的淋巴器官？ (答案: B)"),
        QStringLiteral("010. 長骨、見解、日月、立方、金木水火土、言行、食衣住行、走路、黃色"),
        QStringLiteral("100. 試題編號: 12345 答對率: 0.75 得分 11 / 111"),
        QStringLiteral("(A) 胸腺 (B) 脾臟 (C) 扁桃腺 (D) 淋巴結 ▲●■ ①②"),
    };
    const QStringList bold = {QStringLiteral("第 12 題 人 大 長 1001"), QStringLiteral("總分: 98.50 分")};
    RichDocument document;
    for (const QString &line : lines) {
        document.addText(line);
        document.addLineBreak();
    }
    document.setFormat({14, true, Qt::red});
    for (const QString &line : bold) {
        document.addText(line);
        document.addLineBreak();
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("paper.pdf"));
    QString error;
    ASSERT_TRUE(PdfWriter::write(document, QStringLiteral("試卷"), path, &error)) << error.toStdString();
    QStringList read = pdfText(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    read.removeAll(QStringLiteral("\f"));
    // The page number below is the text document's own.
    EXPECT_EQ(read, lines + bold + QStringList{QStringLiteral("1")});
}

} // namespace
