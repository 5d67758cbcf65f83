/*
 * Runs the open, post and apply steps on data sets and turns failures into text for the user.
 * openWith passes its single statement to openTogether, and postAndApply continues into apply.
 */
#include "DataSetSteps.h"

#include "ClientDataSet.h"

using xumexam::ClientDataSet;

namespace DataSetSteps {

bool openWith(ClientDataSet &dataSet, const QString &commandText, const QVariantList &params,
              QString *failure)
{
    return openTogether({Opening{dataSet, commandText, params}}, failure);
}

bool openTogether(const QVector<Opening> &openings, QString *failure)
{
    QVector<ClientDataSet *> dataSets;
    for (const Opening &o : openings) {
        o.dataSet.close();
        o.dataSet.clearParams();
        o.dataSet.setCommandText(o.commandText);
        // Names count from 1: params.at(0) is bound as Q1.
        for (int i = 0; i < o.params.size(); ++i)
            o.dataSet.setParam(QStringLiteral("Q%1").arg(i + 1), o.params.at(i));
        dataSets << &o.dataSet;
    }
    if (ClientDataSet::openTogether(dataSets))
        return true;
    // Reports only the first data set that has an error text.
    for (ClientDataSet *dataSet : dataSets) {
        if (!dataSet->lastError().isEmpty()) {
            if (failure)
                *failure = QStringLiteral("資料無法從伺服器讀取: %1").arg(dataSet->lastError());
            break;
        }
    }
    return false;
}

bool apply(ClientDataSet &dataSet, QString *failure)
{
    // A negative result gives a text, while a positive count of refused rows empties failure.
    const int errors = dataSet.applyUpdates(0);
    if (errors == 0)
        return true;
    *failure = errors < 0 ? QStringLiteral("資料無法寫入伺服器: %1").arg(dataSet.lastError()) : QString();
    dataSet.cancelUpdates();
    return false;
}

bool postAndApply(ClientDataSet &dataSet, QString *failure)
{
    // A failed post sends nothing. Here and in apply, failure must not be null.
    if (dataSet.post())
        return apply(dataSet, failure);
    *failure = QStringLiteral("資料無法寫入伺服器: %1").arg(dataSet.lastError());
    dataSet.cancelUpdates();
    return false;
}

} // namespace DataSetSteps
