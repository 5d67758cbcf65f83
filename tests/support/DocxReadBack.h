/*
 * Runs a Python script on a DOCX file and turns the JSON it prints into plain structs that a test
 * can compare. The caller gets a result from the static function of, checks read, then looks at
 * the paragraphs directly or through the two search helpers. A failed read is reported to
 * GoogleTest at once and still returns an object, an empty one.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace xumexam::test {

// A DOCX file as python-docx reads it: paragraphs of runs and the inline pictures.
struct DocxReadBack
{
    struct Run
    {
        QString text;
        bool bold = false;
        double size = 0;
        QString font;
        // A count only: the length of the run's pictures array in the JSON.
        int pictures = 0;
    };
    struct Paragraph
    {
        QString text;
        QVector<Run> runs;
    };

    QVector<Paragraph> paragraphs;
    // Width and height of each inline picture, in EMU.
    QVector<QSize> inlineShapes;
    // Set as the last step of of, so it stays false when the script times out or exits with an
    // error.
    bool read = false;

    QStringList texts() const
    {
        QStringList lines;
        for (const Paragraph &p : paragraphs)
            lines << p.text;
        return lines;
    }

    // The first paragraph whose text starts with start; nullptr when there is none.
    const Paragraph *startingWith(const QString &start) const
    {
        // The result points into paragraphs, so it is valid only while this object lives and the
        // vector is unchanged.
        for (const Paragraph &p : paragraphs)
            if (p.text.startsWith(start))
                return &p;
        return nullptr;
    }

    static DocxReadBack of(const QString &path)
    {
        DocxReadBack result;
        QProcess reader;
        const QString script =
            QDir(QStringLiteral(XUMEXAM_TEST_SUPPORT_DIR)).filePath(QStringLiteral("docx_dump.py"));
        reader.start(QStringLiteral("/usr/bin/python3"), {script, path});
        // The reader gets 30 seconds. ADD_FAILURE does not end the test, so the caller carries on
        // with the empty result.
        if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
            ADD_FAILURE() << "python-docx could not read " << path.toStdString() << ": "
                          << reader.readAllStandardError().toStdString();
            return result;
        }
        // Standard error is a separate channel, so warnings from Python cannot mix into the JSON.
        const QJsonObject root = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
        for (const QJsonValue &p : root.value(QStringLiteral("paragraphs")).toArray()) {
            Paragraph paragraph{p[QStringLiteral("text")].toString(), {}};
            for (const QJsonValue &r : p[QStringLiteral("runs")].toArray())
                paragraph.runs.append(
                    {r[QStringLiteral("text")].toString(), r[QStringLiteral("bold")].toBool(),
                     r[QStringLiteral("size")].toDouble(), r[QStringLiteral("font")].toString(),
                     int(r[QStringLiteral("pictures")].toArray().size())});
            result.paragraphs.append(paragraph);
        }
        // Each shape is a two-element array, width first: [914400, 457200] becomes QSize(914400,
        // 457200).
        for (const QJsonValue &s : root.value(QStringLiteral("inlineShapes")).toArray())
            result.inlineShapes.append(QSize(s[0].toInt(), s[1].toInt()));
        result.read = true;
        return result;
    }
};

} // namespace xumexam::test
