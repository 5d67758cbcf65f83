/*
 * Checks a selected picture number by querying for its row and counting the result. The data set
 * is shared through the module and is closed again after counting.
 */
#include "PicturePreview.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "PaperPictures.h"
#include "PictureFetch.h"
#include "statements/AuthoringStatements.h"

bool PicturePreview::prepare(const QString &selection, std::array<int, 51> *opened, QString *failure)
{
    const std::optional<int> id = PictureFetch::pictureNumber(selection);
    // Text that yields no number returns false with failure untouched, and Showimgid keeps its
    // former value.
    if (!id)
        return false;
    TCM1 &module = m_context.module;
    // Set before the query, so it holds the new number even when no row is found.
    module.Showimgid = *id;
    if (opened)
        PaperPictures::recordEssayPicture(*opened, *id);
    xumexam::ClientDataSet &pictures = *module.CDSExamImage;
    if (!DataSetSteps::openWith(pictures, QLatin1String(xumexam::statements::ExamimageById), {*id}, failure))
        return false;
    const bool one = pictures.recordCount() == 1;
    pictures.close();
    return one;
}
