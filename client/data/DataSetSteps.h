#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

namespace xumexam {
class ClientDataSet;
}

// The steps a use case takes with a data set, each telling in one text why it failed: a server
// that could not be reached or refused the statement, or nothing when the server refused rows
// (the update-error dialog has told the user already).
namespace DataSetSteps {

// Closes dataSet and opens it on commandText with Q1, Q2, ... bound to params in order; failure may
// be null when nobody needs to know why.
bool openWith(xumexam::ClientDataSet &dataSet, const QString &commandText, const QVariantList &params,
              QString *failure);
// One data set with the statement it is to be opened on.
struct Opening
{
    xumexam::ClientDataSet &dataSet;
    QString commandText;
    QVariantList params;
};
// openWith for several data sets at once, their rows read side by side; all open or none.
bool openTogether(const QVector<Opening> &openings, QString *failure);
// Sends the change log; true only when the server took every row. A refused log is dropped, so
// the rows are read anew before they are changed again.
bool apply(xumexam::ClientDataSet &dataSet, QString *failure);
// Posts the row being edited or inserted, then applies.
bool postAndApply(xumexam::ClientDataSet &dataSet, QString *failure);

} // namespace DataSetSteps
