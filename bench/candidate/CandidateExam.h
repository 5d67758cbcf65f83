#pragma once

#include "AnswerBackup.h"
#include "CandidateWorkstation.h"
#include "ClickLog.h"
#include "ExamPaper.h"
#include "settings/Settings.h"

#include <memory>
#include <QString>

class TCM1;

namespace xumexam::bench {

struct CampusExam;

// Where a workstation's client connects, and how long its backups may wait.
struct CandidateSetup
{
    QString host;
    int port = 0;
    QString folder; // the workstation's working folder, made fresh for it
    int backupMaxWaitSeconds = 0;
    int backupPauseSeconds = 30;
    QString serviceKey;   // empty: the workstation's user logs in; else a tool's calls carry this key
    QString standbyHost;  // the other server a session moves to when its own stops answering
    QString localAddress; // the workstation's own address (one of 127.0.0.0/8); empty: the system's choice
};

// What the exam office types for a re-entry; the server keeps their hashes.
struct ExamOffice
{
    QString proctorPassword;
    QString staffCode;
};

// The workstation's settings file, in its own folder, naming its server.
QString settingsFile(const CandidateSetup &setup);
// A data module connecting to the setup's server, with update conflicts cancelled.
std::unique_ptr<TCM1> moduleFor(const CandidateSetup &setup);

// One candidate at one workstation, played through the client's own use cases: the login, the
// listing, the paper selection and load, the consent with the download and the entry record,
// the start, the paper, the answers with their backups and click log, and the hand-in. Every
// step says whether it went through; the first failure is kept.
class CandidateExam
{
public:
    // Creates the workstation's data module; its connection opens with the first step.
    CandidateExam(const QString &userid, const QString &password, const CandidateSetup &setup);
    ~CandidateExam();

    // The settings and workstation the data module's own start-up reads, for the whole process.
    static void installProgramDefaults(const CandidateSetup &setup);

    // The first sitting, from the login to the paper on screen: prepare, then open.
    bool enter(int examid);
    // What a candidate does before the start: the login, the listing, the paper selection and
    // load, the consent with the picture download and the entry record.
    bool prepare(int examid);
    // The login alone, as a room logging in does.
    bool logIn();
    // When the countdown ends: the start and the session form's opening, the paper on screen.
    bool open();
    // Back in after an interruption: the login, the exam office's proctor password, staff code and
    // re-entry in the recorded paper version, and the paper.
    bool reenter(const CampusExam &exam, const ExamOffice &office);
    // The session's answers at position (from 0), blank and question (from 1).
    void answerChoice(int position, const QString &answer);
    void answerBlank(int blank, const QString &answer);
    void answerEssay(int question, const QString &answer);
    // The session's second tick.
    void tick() { m_backup.tick(); }
    // What waits in the backups, then the four replaces.
    bool handIn();
    // The answers the server holds for this attempt, as the recovery reads them.
    bool recovered(QStringList *choices, QStringList *blanks, QStringList *essays);

    int itemCount() const { return int(m_paper.QAns.size()); }
    // Rows of each backup table (choices, blanks, essays) still waiting for the server.
    int waitingRows(int table) const;
    // The host the session talks to now.
    QString serverHost() const;
    QString failure() const { return m_failure; }
    // The backups still waiting at the hand-in could not be sent.
    bool backupMissed() const { return m_backupMissed; }

private:
    bool fail(const QString &step, const QString &message);
    bool openPaper();

    QString m_userid;
    QString m_password;
    Settings m_settings;
    CandidateWorkstation m_workstation;
    std::unique_ptr<TCM1> m_module;
    ExamPaper m_paper;
    AnswerBackup m_backup;
    ClickLog m_clicks;
    int m_position = -1;
    bool m_backupMissed = false;
    QString m_failure;
};

} // namespace xumexam::bench
