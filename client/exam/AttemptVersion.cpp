/*
 * Looks up which paper version the candidate was last shown, so that a later entry can show the
 * same one.
 */
#include "AttemptVersion.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "PaperVersion.h"
#include "statements/ExamStatements.h"

using namespace xumexam;

namespace AttemptVersion {

bool latest(const UseCaseContext &context, int *version, QString *failure)
{
    TCM1 &module = context.module;
    ClientDataSet &versions = *module.CDSExamOrderSequence;
    *version = 0;
    if (!DataSetSteps::openWith(versions, QLatin1String(statements::ExamOrderSequenceOfCandidate),
                                {module.Examid, module.UserID}, failure)) {
        // The caller gets a reason even when the opening step left none.
        if (failure->isEmpty())
            *failure = versions.lastError();
        return false;
    }
    // The last row counts as the latest, so the statement must return the rows oldest first.
    versions.last();
    const int stored = versions.isEmpty() ? 0 : versions.integer(QStringLiteral("OrderSequence"));
    versions.close();
    *version = PaperVersion::isVersion(stored) ? stored : 0;
    return true;
}

} // namespace AttemptVersion
