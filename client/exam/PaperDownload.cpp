/*
 * Lists the picture ids of the exam, has PictureFetch store each picture, and copies the stored
 * file into the candidate's folder. The folder is made first, so a failure there ends the download
 * before the server is asked for anything.
 */
#include "PaperDownload.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "PictureFetch.h"
#include "settings/Settings.h"
#include "statements/ExamStatements.h"

#include <QDir>
#include <QFile>

using namespace xumexam;

bool PaperDownload::download(const Progress &progress)
{
    TCM1 &module = m_context.module;
    const QString folder = candidateFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    // Only the ids: each picture's data comes once, from GetExamimageid.
    ClientDataSet &pictures = *module.CDSExamImage;
    QString failure;
    if (!DataSetSteps::openWith(pictures, QLatin1String(statements::PictureIdsOfPaper), {module.Examid, 2},
                                &failure))
        return false;
    QVector<int> ids;
    for (pictures.first(); !pictures.eof(); pictures.next())
        ids << pictures.integer(QStringLiteral("id"));
    // The ids are held in a list by now, so the fetches below do not depend on this shared
    // dataset.
    pictures.close();

    PictureFetch fetch(m_context);
    for (int i = 0; i < ids.size(); ++i) {
        if (!fetch.fetchStored(ids[i]).isNull()) {
            const QString copy = QDir(folder).filePath(QString::number(ids[i]) + QStringLiteral(".bmp"));
            // QFile::copy does not overwrite, so without this removal a repeated download would
            // keep the older copy.
            QFile::remove(copy);
            QFile::copy(fetch.savedPath(ids[i]), copy);
        }
        // Skipped pictures are reported too, so the count still reaches the total.
        if (progress)
            progress(i + 1, int(ids.size()));
    }
    // The wait for the start may be long; the server need not hold the connection meanwhile.
    module.SQLConnection1->close();
    return true;
}

QString PaperDownload::candidateFolder() const
{
    return m_context.settings.workingFolder().nestedPath(
        {QStringLiteral("xumexamfile"), QString::number(m_context.module.Examid), m_context.module.UserID});
}
