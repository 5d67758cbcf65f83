/*
 * Fetches one picture by its id for display and, when the picture library asked for it, reopens
 * the library's rows in the shared data set.
 */
#include "PictureViewer.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "statements/AdminStatements.h"

QString PictureViewer::caption() const
{
    return QStringLiteral(" 圖片檢視: 圖 ") + QString::number(m_context.module.Showimgid);
}

QImage PictureViewer::picture()
{
    return m_fetch.fetch(m_context.module.Showimgid, PictureFetch::AtLeastOneRow, false);
}

QString PictureViewer::close()
{
    TCM1 &module = m_context.module;
    if (!module.ViewImage)
        return {};
    // Cleared before the reopening, so a second close does nothing even when this one fails.
    module.ViewImage = false;
    QString failure;
    DataSetSteps::openWith(*module.CDSExamImage,
                           QLatin1String(xumexam::statements::ExamimageOfCreatorAndExam),
                           {module.UserID.toInt(), module.Examid}, &failure);
    return failure;
}
