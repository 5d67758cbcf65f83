#include "DataSetSteps.h"

#include "ClientDataSet.h"

using xumexam::ClientDataSet;

namespace DataSetSteps {

bool openWith(ClientDataSet &dataSet, const QString &commandText, const QVariantList &params,
              QString *failure)
{
    dataSet.close();
    dataSet.clearParams();
    dataSet.setCommandText(commandText);
    for (int i = 0; i < params.size(); ++i)
        dataSet.setParam(QStringLiteral("Q%1").arg(i + 1), params.at(i));
    if (dataSet.open())
        return true;
    if (failure)
        *failure = QStringLiteral("資料無法從伺服器讀取: %1").arg(dataSet.lastError());
    return false;
}

bool apply(ClientDataSet &dataSet, QString *failure)
{
    const int errors = dataSet.applyUpdates(0);
    if (errors == 0)
        return true;
    *failure = errors < 0 ? QStringLiteral("資料無法寫入伺服器: %1").arg(dataSet.lastError()) : QString();
    dataSet.cancelUpdates();
    return false;
}

bool postAndApply(ClientDataSet &dataSet, QString *failure)
{
    if (dataSet.post())
        return apply(dataSet, failure);
    *failure = QStringLiteral("資料無法寫入伺服器: %1").arg(dataSet.lastError());
    dataSet.cancelUpdates();
    return false;
}

} // namespace DataSetSteps
