/*
 * Gets a picture by its id in two stages: fetch counts the id's rows and, if the rule allows,
 * hands over to fetchStored, which asks the server for the bytes, decodes them and may save the
 * result. Failures come back as a null image, and m_lastError, emptied at the start of both
 * methods, holds text only for a server error. loadSaved finds the file again because both sides
 * build its name with savedPath.
 */
#include "PictureFetch.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "settings/Settings.h"
#include "statements/AuthoringStatements.h"
#include "text/Trim.h"
#include "TServerMethods1Client.h"

using namespace xumexam;

std::optional<int> PictureFetch::pictureNumber(const QString &selection)
{
    bool isNumber = false;
    const int id = Trim(selection).toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return id;
}

QImage PictureFetch::fetch(int id, RowRule rule, bool save)
{
    ClientDataSet &pictures = *m_context.module.CDSExamImage;
    m_lastError.clear();
    if (!DataSetSteps::openWith(pictures, QLatin1String(statements::ExamimageById), {id}, &m_lastError))
        return {};
    const int rows = pictures.recordCount();
    pictures.close();
    // Two rows pass AtLeastOneRow but not ExactlyOneRow; m_lastError stays empty on this return.
    if (rule == ExactlyOneRow ? rows != 1 : rows < 1)
        return {};
    return fetchStored(id, save);
}

QImage PictureFetch::fetchStored(int id, bool save)
{
    TCM1 &module = m_context.module;
    m_lastError.clear();
    if (!module.SQLConnection1->setConnected(true)) {
        m_lastError = module.SQLConnection1->lastError();
        return {};
    }
    TServerMethods1Client methods(module.SQLConnection1);
    bool ok = false;
    const QByteArray stream = methods.GetExamimageid(id, &ok);
    if (!ok) {
        m_lastError = methods.lastError();
        return {};
    }
    const QImage picture = QImage::fromData(stream);
    // Bytes that do not decode are not saved, so a file from an earlier fetch stays.
    if (save && !picture.isNull())
        picture.save(savedPath(id), "BMP");
    return picture;
}

QImage PictureFetch::loadSaved(int id) const
{
    return QImage(savedPath(id));
}

QString PictureFetch::savedPath(int id) const
{
    return m_context.settings.workingFolder().filePath(m_filePrefix + QString::number(id) +
                                                       QStringLiteral(".bmp"));
}
