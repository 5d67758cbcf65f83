#include "ClientModuleUnit1.h"

#include "UpdateErrorDialog.h"

using namespace xumexam;

TCM1 *CM1 = nullptr;

TCM1::TCM1(QObject *parent)
    : QObject(parent), showUpdateError([](ReconcileError &error) { return UpdateErrorDialog::ask(error); })
{
    SQLConnection1->setObjectName(QStringLiteral("SQLConnection1"));
    hookHandlers();
}

ClientDataSet *TCM1::createDataSet(const char *name, const char *providerName)
{
    auto *dataSet = new ClientDataSet(QString::fromLatin1(name), QString::fromLatin1(providerName), this);
    dataSet->setConnection(SQLConnection1);
    return dataSet;
}

void TCM1::hookHandlers()
{
    // The staging table, the practice bank and the paper versions handle refusals themselves.
    const auto reconcile = [this](ClientDataSet &dataSet, ReconcileError &error) {
        return CDSReconcileError(dataSet, error);
    };
    for (ClientDataSet *dataSet :
         {CDSXumexamid,      CDSExamitem,     CDSExamAns,        CDSExamFill,     CDSExamFillItem,
          CDSExamImage,      CDSNaCourse,     CDSExamUser,       CDSExamDept,     CDSExamCourse,
          CDSExamCourseUser, CDSExamCheck,    CDSExamFillAnswer, CDSExamAnsScore, CDSExamScore,
          CDSExamTrack,      CDSExamLog,      CDSExamClick,      CDSExamDelay,    CDSExamBackupChoice,
          CDSExamBackupFill, CDSExamBackupAns})
        dataSet->onReconcileError = reconcile;

    CDSXumexamid->beforeDelete = [this](ClientDataSet &dataSet) { CDSXumexamidBeforeDelete(dataSet); };
    CDSXumexamid->afterDelete = [this](ClientDataSet &dataSet) { CDSXumexamidAfterDelete(dataSet); };
    CDSNaExam->afterPost = [this](ClientDataSet &dataSet) { CDSNaExamAfterPost(dataSet); };
    CDSNaExam->afterDelete = [this](ClientDataSet &dataSet) { CDSNaExamAfterDelete(dataSet); };
    CDSTempExam->onNewRecord = [this](ClientDataSet &dataSet) { CDSTempExamNewRecord(dataSet); };
}

void TCM1::CDSXumexamidBeforeDelete(ClientDataSet &DataSet)
{
    m_deletingExamid = DataSet.integer(QStringLiteral("examid"));
}

void TCM1::CDSXumexamidAfterDelete(ClientDataSet & /*DataSet*/)
{
    // The exam's items go with it; on a failure CDSExamitem keeps its error and the unapplied deletions.
    CDSExamitem->close();
    CDSExamitem->setCommandText(QStringLiteral("Select * from Examitem where (Examid = :Q1)"));
    CDSExamitem->setParam(QStringLiteral("Q1"), m_deletingExamid);
    if (!CDSExamitem->open())
        return;
    for (int left = CDSExamitem->recordCount(); left > 0; --left) {
        CDSExamitem->first();
        CDSExamitem->deleteRecord();
    }
    if (CDSExamitem->applyUpdates(0) == 0)
        CDSExamitem->close();
}

void TCM1::CDSNaExamAfterPost(ClientDataSet &DataSet)
{
    // One row back and forward again keeps the posted row current; bound views stay frozen meanwhile.
    DataSet.disableControls();
    DataSet.prior();
    DataSet.next();
    DataSet.enableControls();
    DataSet.applyUpdates(0);
}

void TCM1::CDSNaExamAfterDelete(ClientDataSet &DataSet)
{
    DataSet.applyUpdates(0);
}

void TCM1::CDSTempExamNewRecord(ClientDataSet &DataSet)
{
    DataSet.setValue(QStringLiteral("examid"), Examid);
    DataSet.setValue(QStringLiteral("creatorid"), UserID.toInt());
}

ReconcileAction TCM1::CDSReconcileError(ClientDataSet & /*DataSet*/, ReconcileError &E)
{
    return showUpdateError(E);
}
