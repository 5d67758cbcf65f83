#pragma once

#include "ClientDataSet.h"
#include "RemoteConnection.h"

#include <functional>
#include <QObject>

// The data module: the connection to the server, one client data set per server table, the
// handlers it hangs on them, and the session fields the handlers need.
class TCM1 : public QObject
{
    Q_OBJECT
public:
    explicit TCM1(QObject *parent = nullptr);

    xumexam::RemoteConnection *const SQLConnection1 = new xumexam::RemoteConnection(this);

    // Exams, items, pictures, users and courses
    xumexam::ClientDataSet *const CDSXumexamid = createDataSet("CDSXumexamid", "XumexamidProvider");
    xumexam::ClientDataSet *const CDSExamitem = createDataSet("CDSExamitem", "ExamitemProvider");
    xumexam::ClientDataSet *const CDSExamAns = createDataSet("CDSExamAns", "ExamAnsProvider");
    xumexam::ClientDataSet *const CDSExamFillItem = createDataSet("CDSExamFillItem", "ExamFillItemProvider");
    xumexam::ClientDataSet *const CDSExamFill = createDataSet("CDSExamFill", "DSPExamFill");
    xumexam::ClientDataSet *const CDSExamImage = createDataSet("CDSExamImage", "ExamImageProvider");
    xumexam::ClientDataSet *const CDSTempExam = createDataSet("CDSTempExam", "TempExamProvider");
    xumexam::ClientDataSet *const CDSNaExam = createDataSet("CDSNaExam", "NaExamProvider");
    xumexam::ClientDataSet *const CDSNaCourse = createDataSet("CDSNaCourse", "NaCourseProvider");
    xumexam::ClientDataSet *const CDSExamUser = createDataSet("CDSExamUser", "ExamUserProvider");
    xumexam::ClientDataSet *const CDSExamDept = createDataSet("CDSExamDept", "ExamDeptProvider");
    xumexam::ClientDataSet *const CDSExamCourse = createDataSet("CDSExamCourse", "ExamCourseProvider");
    xumexam::ClientDataSet *const CDSExamCourseUser =
        createDataSet("CDSExamCourseUser", "ExamCourseUserProvider");
    // Answers, scores and logs
    xumexam::ClientDataSet *const CDSExamCheck = createDataSet("CDSExamCheck", "ExamCheckProvider");
    xumexam::ClientDataSet *const CDSExamFillAnswer =
        createDataSet("CDSExamFillAnswer", "ExamFillAnswerProvider");
    xumexam::ClientDataSet *const CDSExamAnsScore = createDataSet("CDSExamAnsScore", "DSPExamAnsScore");
    xumexam::ClientDataSet *const CDSExamScore = createDataSet("CDSExamScore", "ExamScoreProvider");
    xumexam::ClientDataSet *const CDSExamTrack = createDataSet("CDSExamTrack", "DSPExamTrack");
    xumexam::ClientDataSet *const CDSExamLog = createDataSet("CDSExamLog", "DSPExamLog");
    xumexam::ClientDataSet *const CDSExamClick = createDataSet("CDSExamClick", "DSPExamClick");
    xumexam::ClientDataSet *const CDSExamDelay = createDataSet("CDSExamDelay", "ExamDelayProvider");
    xumexam::ClientDataSet *const CDSExamBackupChoice =
        createDataSet("CDSExamBackupChoice", "DSPExamBackupChoice");
    xumexam::ClientDataSet *const CDSExamBackupFill = createDataSet("CDSExamBackupFill", "DSPExamBackupFill");
    xumexam::ClientDataSet *const CDSExamBackupAns = createDataSet("CDSExamBackupAns", "DSPExambackupAns");
    xumexam::ClientDataSet *const CDSExamOrderSequence =
        createDataSet("CDSExamOrderSequence", "DSPExamOrderSequence");

    // Session
    int Examid = 0;
    QString UserID;

    // Asks the user about a row the server refused; the update-error dialog unless replaced.
    std::function<xumexam::ReconcileAction(xumexam::ReconcileError &)> showUpdateError;

    void CDSXumexamidBeforeDelete(xumexam::ClientDataSet &DataSet);
    void CDSXumexamidAfterDelete(xumexam::ClientDataSet &DataSet);
    void CDSNaExamAfterPost(xumexam::ClientDataSet &DataSet);
    void CDSNaExamAfterDelete(xumexam::ClientDataSet &DataSet);
    void CDSTempExamNewRecord(xumexam::ClientDataSet &DataSet);
    xumexam::ReconcileAction CDSReconcileError(xumexam::ClientDataSet &DataSet, xumexam::ReconcileError &E);

private:
    xumexam::ClientDataSet *createDataSet(const char *name, const char *providerName);
    void hookHandlers();

    int m_deletingExamid = 0;
};

extern TCM1 *CM1;
