#include "documents/RtfWriter.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace xumexam;

namespace {

const QString kText = QStringLiteral("第1題 人體最大的器官？ 長骨、見解 {A} \\ ▲● 😀");

// What unrtf makes of the file: its HTML, with the numeric entities it writes for characters
// beyond ASCII turned back into them.
QString unrtfText(const QString &path)
{
    QTemporaryDir pictures;
    QProcess unrtf;
    unrtf.setWorkingDirectory(pictures.path());
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), path});
    EXPECT_TRUE(unrtf.waitForFinished(30000)) << "unrtf must be installed";
    QString html = QString::fromUtf8(unrtf.readAllStandardOutput());
    const int body = int(html.indexOf(QStringLiteral("<body>")));
    html = html.mid(body);
    static const QRegularExpression entity(QStringLiteral("&#(\\d+);"));
    QString text;
    qsizetype at = 0;
    for (auto it = entity.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        text += html.mid(at, m.capturedStart() - at);
        const uint code = m.captured(1).toUInt();
        text += code > 0xFFFF ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1)
                              : QString(QChar(char16_t(code)));
        at = m.capturedEnd();
    }
    text += html.mid(at);
    return text.remove(QRegularExpression(QStringLiteral("<[^>]*>")))
        .replace(QStringLiteral("&nbsp;"), " ")
        .trimmed();
}

TEST(RtfWriterTest, UnrtfReadsTheTextBackExactly)
{
    RichDocument document;
    document.addText(kText);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("paper.rtf"));
    QString error;
    ASSERT_TRUE(RtfWriter::write(document, path, &error)) << error.toStdString();
    EXPECT_EQ(unrtfText(path).toStdString(), kText.toStdString());

    // Each character beyond ASCII is its Unicode value (signed, 16 bits) with one fallback byte, which unrtf,
    // like every reader that knows \uN, skips: a longer fallback would leak into its text.
    EXPECT_TRUE(RtfWriter::toRtf(document).contains("\\u31532\\'3f1\\u-26548\\'3f"));
}

} // namespace
