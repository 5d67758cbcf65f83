/*
 * Turns three numeric flags, from the session or from the current exam row, into a PaperParts,
 * where only the value 1 means that the part exists.
 */
#include "PaperParts.h"

#include "ClientModuleUnit1.h"

PaperParts PaperParts::ofSession(const TCM1 &module)
{
    return {module.IsChoiceQuiz == 1, module.IsFillQuiz == 1, module.IsAnsQuiz == 1};
}

PaperParts PaperParts::ofExamRow(const xumexam::ClientDataSet &exams)
{
    if (!exams.isActive() || exams.isEmpty())
        return {};
    return {exams.integer(QStringLiteral("ChoiceQuiz")) == 1, exams.integer(QStringLiteral("FillQuiz")) == 1,
            exams.integer(QStringLiteral("AnsQuiz")) == 1};
}
