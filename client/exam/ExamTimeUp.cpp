#include "ExamTimeUp.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "statements/ExamStatements.h"

using namespace xumexam;

ExamTimeUp::Result ExamTimeUp::check(int secondsWaited)
{
    TCM1 &module = m_context.module;
    ClientDataSet &delay = *module.CDSExamDelay;
    QString failure;
    const bool read = module.SQLConnection1->setConnected(true) &&
                      DataSetSteps::openWith(delay, QLatin1String(statements::ExamDelayOfCandidate),
                                             {module.Examid, module.UserID}, &failure);
    if (!read) {
        if (secondsWaited + RetrySeconds > RetryLimitSeconds)
            return {HandIn, {}};
        return {Retry, failure.isEmpty() ? module.SQLConnection1->lastError() : failure};
    }
    // The exam's code stays on the server for a candidate: an extension that carries it comes
    // back without it.
    const QVariant code = delay.value(QStringLiteral("ExamCode"));
    if (delay.recordCount() != 1 || (!code.isNull() && code.toInt() != module.examidkey))
        return {HandIn, {}};
    const qint64 row = delay.value(QStringLiteral("id")).toLongLong();
    if (m_granted.contains(row))
        return {HandIn, {}};
    m_granted << row;
    const int minutes = delay.integer(QStringLiteral("ExamDelayTime"));
    delay.deleteRecord();
    // The time is granted even when the deletion cannot be sent now.
    DataSetSteps::apply(delay, &failure);
    module.ExamDuration += minutes;
    return {Extended, QStringLiteral("考試時間延長 ") + QString::number(minutes) +
                          QStringLiteral(" 分已加入，請繼續作答!")};
}
