/*
 * Builds the lists of file names a user's session can leave behind and deletes those found in a
 * folder. Both lists come from prefixed and differ only in their suffixes; removeFrom takes either
 * one and compares it with what the folder really holds.
 */
#include "files/TemporaryDocuments.h"

#include "files/WorkingFolder.h"

#include <QDir>
#include <QFile>

namespace {

// User A1 and exam 7 give A1Exam.doc and the like, then A1_7.doc. The arg call applies to the
// literal alone, so a percent sign in the user id is left as it is.
QStringList prefixed(const QString &userId, int examid, const QStringList &suffixes)
{
    QStringList names;
    for (const QString &suffix : suffixes)
        names << userId + suffix;
    names << userId + QStringLiteral("_%1.doc").arg(examid);
    return names;
}

} // namespace

QStringList TemporaryDocuments::workingFolderNames(const QString &userId, int examid)
{
    return prefixed(userId, examid,
                    {QStringLiteral("AnsList.doc"), QStringLiteral("Choice.doc"), QStringLiteral("Fill.doc"),
                     QStringLiteral("Quiz.doc"), QStringLiteral("Exam.doc"), QStringLiteral("Exampaper.pdf"),
                     QStringLiteral("Exampaper.doc"), QStringLiteral("Exampaper.docx"),
                     QStringLiteral("Examitem.pdf"), QStringLiteral("Examitem.doc"),
                     QStringLiteral("Examitem.docx")});
}

QStringList TemporaryDocuments::driveNames(const QString &userId, int examid)
{
    return prefixed(
        userId, examid,
        {QStringLiteral("Exam.doc"), QStringLiteral("ChoiceScore.txt"), QStringLiteral("FillScore.txt"),
         QStringLiteral("choice.doc"), QStringLiteral("Fill.doc"), QStringLiteral("Quiz.doc"),
         QStringLiteral("Examitem.doc"), QStringLiteral("Examitem.docx"), QStringLiteral("Examitem.pdf"),
         QStringLiteral("Exampaper.pdf"), QStringLiteral("Exampaper.doc"), QStringLiteral("Exampaper.docx")});
}

void TemporaryDocuments::removeFrom(const QString &folder, const QStringList &names)
{
    // QDir takes an empty path for the current directory, whose files must not be deleted by
    // accident.
    if (folder.isEmpty())
        return;
    QStringList safeNames;
    for (const QString &name : names) {
        if (xumexam::WorkingFolder::isSafeName(name))
            safeNames << name;
    }
    const QDir dir(folder);
    // Hidden and system files have to be asked for, or they would stay behind. Going through the
    // listing finds a file whatever its case and removes it under its real name; folders are not
    // listed.
    const QStringList present = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &file : present) {
        if (safeNames.contains(file, Qt::CaseInsensitive))
            QFile::remove(dir.filePath(file));
    }
}
