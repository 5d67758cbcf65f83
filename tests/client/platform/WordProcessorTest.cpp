/*
 * Builds one RichDocument with mixed formatting and a picture, saves it as DOCX, as RTF and as an
 * ODT of the text document that PdfWriter composes, and lets a single headless soffice run turn
 * the three into UTF-8 text. The text read back is then compared with the very list of lines that
 * went in. The files, the converted text and the soffice profile share one temporary folder, which
 * goes when the test ends.
 */
#include "documents/DocxWriter.h"
#include "documents/PdfWriter.h"
#include "documents/RtfWriter.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QUrl>

using namespace xumexam;

namespace {

// The documents a word processor opens: the paper as DOCX and as rich text, and the text document
// the PDF is printed from, each converted to plain text by LibreOffice and read back.
TEST(WordProcessorTest, LibreOfficeReadsEveryDocumentBackAsWritten)
{
    // Both the input and the expected result. The braces and the backslash are control characters
    // in RTF, and the emoji lies outside the Basic Multilingual Plane, so it takes two UTF-16
    // units in a QString.
    const QStringList lines = {
        QStringLiteral("澄嵐大學 113 學年度第 1 學期 解剖學 期中考"),
        QStringLiteral("( )1. 人體最大的器官是下列何者？ (配分 2 分)"),
        QStringLiteral("(A) 肝臟 (B) 皮膚 (C) 長骨 (D) 小腸 ▲●■ {括號} \\ 反斜線"),
        QStringLiteral("答對率: 0.75、見解、金木水火土 😀"),
    };
    RichDocument document;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int i = 0; i < lines.size(); ++i) {
        document.setFormat({i == 0 ? 14 : 10, i == 0, i == 3 ? QColor(Qt::red) : QColor(Qt::black)});
        document.addText(lines[i]);
        document.addLineBreak();
        // The picture gets a line break after it, so it adds a blank line and not text beside the
        // third line.
        if (i == 1) {
            document.addPicture(picture, QSize(80, 60));
            document.addLineBreak();
        }
    }

    QTemporaryDir folder;
    const QDir dir(folder.path());
    QString error;
    ASSERT_TRUE(DocxWriter::write(document, dir.filePath(QStringLiteral("paper-docx.docx")), &error))
        << error.toStdString();
    ASSERT_TRUE(RtfWriter::write(document, dir.filePath(QStringLiteral("paper-rtf.rtf")), &error))
        << error.toStdString();
    QTextDocument source;
    PdfWriter::compose(document, source);
    // The base names differ on purpose: soffice names its output after the input, so equal ones
    // would overwrite each other in the text folder.
    QTextDocumentWriter odf(dir.filePath(QStringLiteral("paper-pdf.odt")), "odf");
    ASSERT_TRUE(odf.write(&source));

    // One start of the word processor for the three, with a profile of its own.
    QProcess soffice;
    soffice.setWorkingDirectory(folder.path());
    soffice.start(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"),
         QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.filePath("text"),
         QStringLiteral("paper-docx.docx"), QStringLiteral("paper-rtf.rtf"),
         QStringLiteral("paper-pdf.odt")});
    // False after two minutes, but also when the program could not be started at all.
    ASSERT_TRUE(soffice.waitForFinished(120000)) << "soffice (libreoffice-writer-nogui) must be installed";
    ASSERT_EQ(soffice.exitCode(), 0) << soffice.readAllStandardError().toStdString();

    for (const char *name : {"paper-docx", "paper-rtf", "paper-pdf"}) {
        SCOPED_TRACE(name);
        QFile text(dir.filePath(QStringLiteral("text/%1.txt").arg(QString::fromLatin1(name))));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << soffice.readAllStandardOutput().toStdString();
        QString read = QString::fromUtf8(text.readAll());
        // Drops a byte order mark, which would otherwise make the first line differ.
        read.remove(QChar(0xFEFF));
        // A picture stands on a line of its own, with no text.
        QStringList readLines;
        for (const QString &line : read.split(QRegularExpression(QStringLiteral("\r?\n")))) {
            if (!line.trimmed().isEmpty())
                readLines << line;
        }
        EXPECT_EQ(readLines.join(QLatin1Char('\n')).toStdString(),
                  lines.join(QLatin1Char('\n')).toStdString());
    }
}

} // namespace
