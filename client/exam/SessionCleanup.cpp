/*
 * Works out which working files a closing session should remove and removes them. The name list
 * joins a fixed set of documents with one bitmap per picture id in use; the removal takes any list
 * and resolves the names in the working folder.
 */
#include "SessionCleanup.h"

#include "files/WorkingFolder.h"

#include <QFile>

namespace SessionCleanup {

QStringList fileNames(const std::array<int, 51> &fillPictures, const std::array<int, 51> &essayPictures)
{
    QStringList names = {
        QStringLiteral("image1.bmp"),      QStringLiteral("1.bmp"),         QStringLiteral("Exampaper.pdf"),
        QStringLiteral("ChoiceScore.txt"), QStringLiteral("FillScore.txt"), QStringLiteral("Exampaper.doc"),
        QStringLiteral("Exampaper.docx"),  QStringLiteral("Examitem.doc"),  QStringLiteral("Examitem.docx"),
        QStringLiteral("Examitem.pdf"),    QStringLiteral("Exam.doc"),
    };
    for (const auto *pictures : {&fillPictures, &essayPictures}) {
        for (size_t i = 1; i < pictures->size(); ++i) {
            if ((*pictures)[i] != 0)
                names << QString::number((*pictures)[i]) + QStringLiteral(".bmp");
        }
    }
    // A picture used twice, in one part or in both, would otherwise be listed twice.
    names.removeDuplicates();
    return names;
}

void removeFiles(const xumexam::WorkingFolder &folder, const QStringList &names)
{
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        // A name for which the folder gives no path is skipped. The result of the removal is
        // ignored, so one stubborn file does not keep the rest from going.
        if (!path.isEmpty())
            QFile::remove(path);
    }
}

} // namespace SessionCleanup
