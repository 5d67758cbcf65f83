/*
 * Writes rich documents to a temporary folder and reads them back, comparing paragraphs, runs and
 * picture sizes with what was put in. A document is built in order: setFormat applies to the text
 * added after it, and line breaks separate paragraphs. Python's zip module then checks the package
 * independently of the read-back helper. The failure path must return false together with a
 * message.
 */
#include "documents/DocxWriter.h"
#include "DocxReadBack.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The 40 x 30 source differs from the 200 x 150 asked for later, so the size read back can only
// come from the requested one.
QImage square(const QColor &colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(DocxWriterTest, ParagraphsRunsAndPicturesReadBackWithTheirFormat)
{
    QTemporaryDir folder;
    RichDocument document;
    document.setFormat({12, true, Qt::black});
    // The markup characters have to survive the XML inside the package, and the CRLF has to start
    // a new paragraph.
    document.addText(QStringLiteral("標題 <&> \"一\"\r\n第二行"));
    document.setFormat({9, false, Qt::black});
    // This continues the second paragraph in another format. The tab is kept, while the control
    // character, which XML 1.0 cannot hold, is dropped.
    document.addText(QStringLiteral(" 內文\ttab\x01 控制"));
    document.addLineBreak();
    document.addPicture(square(Qt::red), QSize(200, 150));
    document.addLineBreak();
    document.addLineBreak();
    document.setFormat({14, true, Qt::red});
    document.addText(QStringLiteral("末行 😀"));

    const QString path = folder.filePath(QStringLiteral("paper.doc"));
    QString error;
    ASSERT_TRUE(DocxWriter::write(document, path, &error)) << error.toStdString();
    const DocxReadBack back = DocxReadBack::of(path);
    ASSERT_TRUE(back.read);
    // Five paragraphs: the two text lines, the picture alone with no text, the empty one between
    // the two breaks, and the last line, whose emoji needs a surrogate pair.
    EXPECT_EQ(back.texts(),
              (QStringList{QStringLiteral("標題 <&> \"一\""), QStringLiteral("第二行 內文\ttab 控制"),
                           QString(), QString(), QStringLiteral("末行 😀")}));
    const DocxReadBack::Paragraph &second = back.paragraphs.at(1);
    ASSERT_EQ(second.runs.size(), 2);
    EXPECT_TRUE(second.runs.at(0).bold);
    EXPECT_EQ(second.runs.at(0).size, 12);
    EXPECT_FALSE(second.runs.at(1).bold);
    EXPECT_EQ(second.runs.at(1).size, 9);
    EXPECT_EQ(second.runs.at(1).font, document.fontFamilies().value(0));
    EXPECT_EQ(back.paragraphs.at(2).runs.value(0).pictures, 1);
    EXPECT_EQ(back.paragraphs.at(4).runs.value(0).size, 14);
    // 200 x 150 pixels of a 96-dpi screen.
    EXPECT_EQ(back.inlineShapes, (QVector<QSize>{QSize(200 * 9525, 150 * 9525)}));

    QProcess unzip;
    // testzip returns the name of the first damaged member or None, so the first line printed must
    // be "None"; the second is the size of the stored picture.
    unzip.start(QStringLiteral("python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import zipfile,sys;z=zipfile.ZipFile(sys.argv[1]);"
                                "print(z.testzip());print(len(z.read('word/media/image1.png')))"),
                 path});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(unzip.readAllStandardOutput()).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("None")) << "every member's checksum holds";
    EXPECT_GT(lines.value(1).toInt(), 0);
}

TEST(DocxWriterTest, AnEmptyDocumentIsOneEmptyParagraphAndAnUnwritableFileFails)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("empty.docx"));
    QString error;
    ASSERT_TRUE(DocxWriter::write(RichDocument{}, path, &error));
    EXPECT_EQ(DocxReadBack::of(path).texts(), QStringList{QString()});

    QFile::remove(path);
    // The folder "missing" was not created, so the file cannot be opened for writing.
    EXPECT_FALSE(
        DocxWriter::write(RichDocument{}, folder.filePath(QStringLiteral("missing/empty.docx")), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
