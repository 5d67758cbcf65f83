/*
 * Turns the selected exam row into one document file. Both public entry points settle their
 * question first, a confirmation or a version number, and then meet in make, which composes the
 * content, picks the writer and removes the temporary pictures. The outcome travels back in a
 * Result whose message stays empty when there is no exam or the user backed out, so a caller can
 * show just the messages that have text.
 */
#include "PaperDocument.h"

#include "ClientModuleUnit1.h"
#include "documents/DocxWriter.h"
#include "documents/RtfWriter.h"
#include "PaperComposition.h"
#include "PaperVersion.h"
#include "settings/Settings.h"
#include "text/Trim.h"
#include "workstation/Workstation.h"

#include <QDir>
#include <QFile>

using namespace xumexam;

namespace {

bool hasExam(const TCM1 &module)
{
    // The open test comes first, so emptiness is asked only of an open dataset.
    return module.CDSXumexamid->isActive() && !module.CDSXumexamid->isEmpty();
}

} // namespace

QString PaperDocument::fileName(const QString &prefix, int examid, const QString &courseName)
{
    QString course = courseName;
    // For example prefix "7", exam 12 and course "C/C++" give "7_12C_C++.doc".
    for (QChar &c : course) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    }
    return prefix + QLatin1Char('_') + QString::number(examid) + course + QStringLiteral(".doc");
}

std::optional<QString> PaperDocument::askVersion(const Ask &ask, int *version)
{
    *version = 0;
    // An empty return has two meanings, told apart by *version: still 0 after a cancel or a blank
    // answer, set after an accepted number. "5" sets 5, "31" asks again, and "abc" is handed back
    // at once.
    for (;;) {
        const std::optional<QString> answer =
            ask(QStringLiteral("產生版本試卷"), QStringLiteral("請輸入試卷版本!"));
        const QString text = answer ? Trim(*answer) : QString();
        if (text.isEmpty())
            return std::nullopt;
        bool whole = false;
        const int number = text.toInt(&whole);
        if (!whole)
            return text;
        if (PaperVersion::isVersion(number)) {
            *version = number;
            return std::nullopt;
        }
    }
}

PaperDocument::Result PaperDocument::makeDefault(const Confirm &confirm)
{
    const TCM1 &module = m_context.module;
    if (!hasExam(module))
        return {};
    const ClientDataSet &exam = *module.CDSXumexamid;
    // A paper with neither fill-in nor essay part goes ahead without a question.
    if ((exam.integer(QStringLiteral("FillQuiz")) == 1 || exam.integer(QStringLiteral("AnsQuiz")) == 1) &&
        !confirm(QStringLiteral("製作 [") + Trim(exam.text(QStringLiteral("coursename"))) +
                 QStringLiteral("] 試卷前需要先檢視問答或填充題所須之圖片，你已檢視圖片無誤了嗎?")))
        return {Stopped, {}, {}};
    return make(0, Trim(module.UserID));
}

PaperDocument::Result PaperDocument::makeVersion(const Ask &ask)
{
    if (!hasExam(m_context.module))
        return {};
    int version = 0;
    // Text coming back is the refused answer, so it is quoted; version 0 without text is a cancel
    // and stops silently.
    if (const std::optional<QString> refused = askVersion(ask, &version))
        return {Stopped, QStringLiteral("「%1」不是試卷版本的數字!").arg(*refused), {}};
    if (version == 0)
        return {Stopped, {}, {}};
    return make(version, QString::number(version));
}

PaperDocument::Result PaperDocument::make(int version, const QString &prefix)
{
    const ClientDataSet &exam = *m_context.module.CDSXumexamid;
    const WorkingFolder folder = m_context.settings.workingFolder();
    const QString name = fileName(prefix, exam.integer(QStringLiteral("examid")),
                                  Trim(exam.text(QStringLiteral("coursename"))));
    // Checked before the word processor is closed, so an unusable name does not cost the user an
    // open document.
    const QString path = folder.filePath(name);
    if (path.isEmpty())
        return {Failed, QStringLiteral("試卷檔名無法使用: ") + name, {}};

    // A word processor still holding an earlier paper would keep its file locked.
    m_context.workstation.killTask(QStringLiteral("WinWord.exe"));
    PaperComposition paper(m_context, version);
    QString failure;
    Result result;
    if (!paper.compose(&failure)) {
        result = {Failed, failure, {}};
    } else {
        // The name ends in .doc with either writer; the settings decide only what the file
        // contains.
        const bool saved = m_context.settings.wordVersionTakesRichText()
                               ? RtfWriter::write(paper.document(), path, &failure)
                               : DocxWriter::write(paper.document(), path, &failure);
        result = saved ? Result{Written,
                                QStringLiteral("Word 試題文件已存在") + QDir::toNativeSeparators(path), path}
                       : Result{Failed, failure, {}};
    }
    // Runs after success and failure alike, since compose may have written some pictures before it
    // failed.
    for (const QString &file : paper.extraPictureFiles())
        QFile::remove(file);
    return result;
}
