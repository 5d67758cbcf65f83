#pragma once

#include "ClientDataSet.h"
#include "RemoteConnection.h"

#include <array>
#include <functional>
#include <memory>
#include <QDateTime>
#include <QObject>
#include <QVector>

namespace xumexam {
class TServerMethods1Client;
}

// The data module: the connection to the server, one client data set per server table, the
// handlers it hangs on them, and the session state every form reads and writes.
class TCM1 : public QObject
{
    Q_OBJECT
public:
    explicit TCM1(QObject *parent = nullptr);
    ~TCM1() override;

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

    // Session: the user
    QString UserID;
    QString UserName;
    QString UserPw;
    QString UserEmail;
    int UserRole = 0;
    QString Userdept;
    QString UserIP;
    QString TeacherName;
    // Session: the exam being taken, edited, checked or administered
    int ExamYear = 0;
    int ExamSemester = 0;
    int Examid = 0;
    int examidkey = 0;
    QString ExamCourse;
    QString CourseID;
    QString ExamType;
    int ExamDuration = 0;
    QDateTime Examdate;
    QString TestVersion;
    int IsOpen = 0;
    int IsChoiceQuiz = 0;
    int IsFillQuiz = 0;
    int IsAnsQuiz = 0;
    int isCheck = 0;
    int IsEmail = 0;
    int AnsScore = 0;
    int FillScore = 0;
    double ChoiceScore = 0;
    double ScoreC = 0;
    double ScoreF = 0;
    double ScoreA = 0;
    int Logkey = 0;
    int Showimgid = 0;
    bool ViewImage = false;
    quint32 Clicktime = 0;
    bool AnsCheck = false;
    QVector<int> ItemA, ItemB, ItemC, ItemD;
    // Arrays the system indexes from 1; entry 0 is not used.
    std::array<QString, 11> HardDiskArray;
    std::array<int, 11> SaveArray{};
    std::array<int, 51> AnsPicArray{};
    std::array<int, 51> FillPicArray{};
    std::array<int, 101> ItemLabelArray{};
    QString VerSion;
    QString ConnAP;
    QByteArray StrUpdate;
    quint16 ScreenW = 0;
    quint16 ScreenH = 0;

    // Server choice before every opening of SQLConnection1.
    void SQLConnection1BeforeConnect(xumexam::RemoteConnection &Connection);
    // Appends a track row (userid, UserName, Event, EventDate = the workstation's clock) through
    // commandText, statements::ExamTrackNewRow or statements::ExamTrackNewRowOfUser (bound to
    // UserID). False when it could not be stored.
    bool WriteExamTrack(const QString &commandText, const QString &event);
    // ExamYear and ExamSemester from the server's clock; false when the server cannot be asked.
    bool SetAcademicYearFromServer();
    // One shared server-method client, made on first use after opening the connection; freed
    // with the module. Forms make their own for each use instead.
    xumexam::TServerMethods1Client *ServerMethods1Client();

    // Asks the user about a row the server refused; a new module asks as askUpdateError does.
    std::function<xumexam::ReconcileAction(xumexam::ReconcileError &)> showUpdateError;
    // The program's way of asking, the update-error dialog, which the program installs at start:
    // the data layer has no widgets. Without it every refused change stays in the log and the
    // apply fails, as when the dialog is cancelled.
    static std::function<xumexam::ReconcileAction(xumexam::ReconcileError &)> askUpdateError;

    void CDSXumexamidBeforeDelete(xumexam::ClientDataSet &DataSet);
    void CDSXumexamidAfterDelete(xumexam::ClientDataSet &DataSet);
    void CDSNaExamAfterPost(xumexam::ClientDataSet &DataSet);
    void CDSNaExamAfterDelete(xumexam::ClientDataSet &DataSet);
    void CDSTempExamNewRecord(xumexam::ClientDataSet &DataSet);
    xumexam::ReconcileAction CDSReconcileError(xumexam::ClientDataSet &DataSet, xumexam::ReconcileError &E);

private:
    xumexam::ClientDataSet *createDataSet(const char *name, const char *providerName);
    void hookHandlers();

    void DataModuleCreate();

    int m_deletingExamid = 0;
    std::unique_ptr<xumexam::TServerMethods1Client> m_serverMethods1Client;
};

extern TCM1 *CM1;
