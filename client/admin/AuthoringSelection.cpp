/*
 * Makes the exam on the grid's current row the one the authoring forms work on, through the
 * module's shared Examid, and prepares what the chosen part starts from.
 */
#include "AuthoringSelection.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "statements/AdminStatements.h"
#include "text/Trim.h"

bool AuthoringSelection::select(Part part)
{
    TCM1 &module = m_context.module;
    xumexam::ClientDataSet &exam = *module.CDSXumexamid;
    if (!exam.isActive() || exam.isEmpty())
        return false;
    // Set before the switch because the picture query binds it; it stays set when that query
    // fails.
    module.Examid = exam.integer(QStringLiteral("examid"));
    QString failure;
    switch (part) {
    case Choice:
        return true;
    case Fill:
        module.FillPicArray.fill(0);
        return true;
    case Essay:
        module.AnsPicArray.fill(0);
        return true;
    case PictureLibrary:
        return DataSetSteps::openWith(*module.CDSExamImage,
                                      QLatin1String(xumexam::statements::ExamimageOfCreatorAndExam),
                                      {xumexam::Trim(module.UserID).toInt(), module.Examid}, &failure);
    }
    return false;
}
