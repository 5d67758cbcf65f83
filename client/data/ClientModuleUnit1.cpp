/*
 * Opens the client's server connection, picks the server for it and reacts to changes in the data
 * sets. The constructor installs the connection hook and the data set handlers first and then
 * connects, so SQLConnection1BeforeConnect already supplies the parameters for the first opening.
 * The delete and post handlers send changes on with applyUpdates, and for the data sets listed in
 * hookHandlers a refused row ends in showUpdateError. The session fields, such as UserID and
 * Examid, must be filled before the methods that write them into rows are used.
 */
#include "ClientModuleUnit1.h"

#include "AcademicYear.h"
#include "ClientVersion.h"
#include "ServerChoice.h"
#include "settings/Settings.h"
#include "statements/DataStatements.h"
#include "text/TextFile.h"
#include "TServerMethods1Client.h"
#include "workstation/Workstation.h"

#include <QFileInfo>

using namespace xumexam;

// The constructor does not set this pointer, so it stays null until other code assigns it.
TCM1 *CM1 = nullptr;

// The default asks nobody and aborts. Each module copies this function when it is constructed, so
// replacing it later affects only modules created afterwards.
std::function<ReconcileAction(ReconcileError &)> TCM1::askUpdateError = [](ReconcileError &) {
    return ReconcileAction::Abort;
};

TCM1::TCM1(QObject *parent) : QObject(parent), showUpdateError(askUpdateError)
{
    SQLConnection1->setObjectName(QStringLiteral("SQLConnection1"));
    SQLConnection1->setConnectionName(QStringLiteral("DataSnapCONNECTION"));
    // Must be in place before setConnected(true) below, or the first opening would have no host
    // parameters from here.
    SQLConnection1->beforeConnect = [this](RemoteConnection &connection) {
        SQLConnection1BeforeConnect(connection);
    };
    hookHandlers();
    // The connection is stored connected, so it opens while the module is created; whoever
    // creates the module looks at SQLConnection1->isConnected().
    SQLConnection1->setConnected(true);
    // Runs even if the connection could not be opened, since the result above is not checked.
    DataModuleCreate();
}

// Defined here, where TServerMethods1Client is a complete type, as the unique_ptr member needs
// that to delete it. Members go before QObject deletes its children, so the client is gone before
// SQLConnection1.
TCM1::~TCM1() = default;

void TCM1::DataModuleCreate()
{
    VerSion = ClientVersion;
    SaveArray.fill(0);
    const QStringList roots = Workstation::driveRoots();
    // Shifts the 0-based list to entries 1 to 10. With two roots, entries 1 and 2 are filled and 3
    // to 10 become empty strings; roots after the tenth are dropped.
    for (int i = 1; i <= 10; ++i)
        HardDiskArray[size_t(i)] = roots.value(i - 1);
    AnsCheck = false;
    ItemLabelArray.fill(0);
}

void TCM1::SQLConnection1BeforeConnect(RemoteConnection &Connection)
{
    const Settings &settings = Settings::current();
    const QString apPath = settings.workingFolder().filePath(QStringLiteral("ap.txt"));
    QString apTxt;
    // A missing file and an unreadable one count the same: hasApTxt is false in both cases.
    const bool hasApTxt =
        QFileInfo::exists(apPath) && TextFile::read(apPath, CodePage(settings.ansiCodePage()), &apTxt);
    const QString word = ServerChoice::serverWord(hasApTxt, apTxt, Workstation::current().firstIPv4Address(),
                                                  settings.campusPrefix(), settings.examRoomSubnets());
    QStringList &params = Connection.params();
    // The list is rebuilt for each opening, so a host from an earlier choice does not linger.
    params.clear();
    params << QStringLiteral("DriverUnit=xumexam_remote") << QStringLiteral("CommunicationProtocol=tcp/ip")
           << QStringLiteral("DatasnapContext=datasnap/")
           << QStringLiteral("DriverPackageLoader=xumexam_remote") << QStringLiteral("DriverName=DataSnap");
    // The other server is where a session goes when its own stops answering (RemoteConnection).
    QString standby;
    // The server not chosen becomes the standby. Any other word adds no HostName, leaves ConnAP as
    // it was and gives no standby.
    if (word == ServerChoice::Primary) {
        params << QStringLiteral("HostName=") + settings.primaryServerHost();
        ConnAP = QStringLiteral("AP Server 1");
        standby = settings.secondaryServerHost();
    } else if (word == ServerChoice::Secondary) {
        params << QStringLiteral("HostName=") + settings.secondaryServerHost();
        ConnAP = QStringLiteral("AP Server 2");
        standby = settings.primaryServerHost();
    }
    params << QStringLiteral("port=%1").arg(settings.serverPort()) << QStringLiteral("Filters={}");
    if (!settings.serverCaFile().isEmpty())
        params << QStringLiteral("CaFile=") + settings.serverCaFile();
    // If both settings name the same host there is nothing to switch to, so the standby is
    // cleared.
    Connection.setStandbyHost(standby != Connection.hostName() ? standby : QString());
}

bool TCM1::WriteExamTrack(const QString &commandText, const QString &event)
{
    ClientDataSet &track = *CDSExamTrack;
    track.close();
    track.clearParams();
    track.setCommandText(commandText);
    // Only a statement that mentions Q1 gets the parameter bound; the other form is opened without
    // it.
    if (commandText.contains(QStringLiteral(":Q1"), Qt::CaseInsensitive))
        track.setParam(QStringLiteral("Q1"), UserID);
    if (!track.open())
        return false;
    track.insert();
    track.setValue(QStringLiteral("userid"), UserID);
    track.setValue(QStringLiteral("UserName"), UserName);
    track.setValue(QStringLiteral("Event"), event);
    track.setValue(QStringLiteral("EventDate"), Workstation::current().currentDateTime());
    // A failed post skips the apply, and only an error count of exactly 0 counts as stored.
    const bool stored = track.post() && track.applyUpdates(0) == 0;
    track.close();
    return stored;
}

bool TCM1::SetAcademicYearFromServer()
{
    if (!SQLConnection1->setConnected(true))
        return false;
    TServerMethods1Client methods(SQLConnection1);
    bool ok = false;
    const QDateTime now = methods.GetServerTime(Workstation::current().currentDateTime(), &ok);
    // ExamYear and ExamSemester are assigned only after this check, so a failed call leaves their
    // old values.
    if (!ok)
        return false;
    const AcademicYear academic = AcademicYear::of(now.date());
    ExamYear = academic.year;
    ExamSemester = academic.semester;
    return true;
}

// Only the first call opens the connection; later calls return the same client without reopening
// it. The module owns the client, so callers must not delete it.
TServerMethods1Client *TCM1::ServerMethods1Client()
{
    if (!m_serverMethods1Client) {
        SQLConnection1->setConnected(true);
        m_serverMethods1Client = std::make_unique<TServerMethods1Client>(SQLConnection1);
    }
    return m_serverMethods1Client.get();
}

// Called from the member initializers in the header, before the constructor body runs.
// SQLConnection1 must therefore stay declared ahead of the data sets.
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
    // A new data set must be added to this list if its refused rows are to reach showUpdateError.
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
    // Once the row is deleted its id can no longer be read from the data set, so it is kept for
    // CDSXumexamidAfterDelete.
    m_deletingExamid = DataSet.integer(QStringLiteral("examid"));
}

void TCM1::CDSXumexamidAfterDelete(ClientDataSet & /*DataSet*/)
{
    // The exam's items go with it; on a failure CDSExamitem keeps its error and the unapplied deletions.
    CDSExamitem->close();
    CDSExamitem->setCommandText(QLatin1String(statements::ExamitemOfDeletedExam));
    CDSExamitem->setParam(QStringLiteral("Q1"), m_deletingExamid);
    if (!CDSExamitem->open())
        return;
    // The count is taken once, before the deletions shrink it. With 3 items the loop deletes the
    // first remaining row three times, and all deletions are then sent in one apply.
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
    // Sends the posted row at once, after the views are released.
    DataSet.applyUpdates(0);
}

void TCM1::CDSNaExamAfterDelete(ClientDataSet &DataSet)
{
    DataSet.applyUpdates(0);
}

void TCM1::CDSTempExamNewRecord(ClientDataSet &DataSet)
{
    // New rows take the current exam and user from the session, so both must be set before
    // inserting. A UserID that is not a number gives 0.
    DataSet.setValue(QStringLiteral("examid"), Examid);
    DataSet.setValue(QStringLiteral("creatorid"), UserID.toInt());
}

ReconcileAction TCM1::CDSReconcileError(ClientDataSet & /*DataSet*/, ReconcileError &E)
{
    // Goes through the member, not the static askUpdateError, so one module can be given its own
    // way of asking.
    return showUpdateError(E);
}
