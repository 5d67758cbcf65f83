/*
 * Plays one candidate's exam from login to hand-in by calling the client's use cases directly,
 * with no form between them. The use cases share one module, one settings object and one
 * workstation, so what a step leaves in the module's data sets is there for the next. A step
 * passes on its expected outcome, and otherwise fail records why and ends the sequence. prepare
 * comes before open, reenter takes the place of both, and the answer methods and handIn work on
 * the paper that openPaper loaded.
 */
#include "CandidateExam.h"

#include "AnswerRecovery.h"
#include "AttemptStart.h"
#include "CampusSeed.h"
#include "ClientModuleUnit1.h"
#include "Consent.h"
#include "ExamListing.h"
#include "ExamStart.h"
#include "FillAnswerLine.h"
#include "HandInPaper.h"
#include "HandInUpload.h"
#include "Login.h"
#include "PaperHandIn.h"
#include "PaperLoad.h"
#include "PaperLoading.h"
#include "PaperSelection.h"
#include "ReEntry.h"

#include <QDir>
#include <QSettings>

namespace xumexam::bench {

QString settingsFile(const CandidateSetup &setup)
{
    // mkpath also creates missing parent folders and succeeds when the folder already exists, so a
    // second call for the same setup simply rewrites the values.
    QDir().mkpath(setup.folder);
    const QString path = QDir(setup.folder).filePath(QStringLiteral("xumexam.ini"));
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(QStringLiteral("server/primaryHost"), setup.host);
    ini.setValue(QStringLiteral("server/port"), setup.port);
    ini.setValue(QStringLiteral("workstation/workingFolder"), setup.folder);
    // CandidateWorkstation answers every display change with DisplayModeFailed, so the setting
    // goes with what the simulated machine can do.
    ini.setValue(QStringLiteral("workstation/displaySwitching"), false);
    ini.setValue(QStringLiteral("exam/backupMaxWaitSeconds"), setup.backupMaxWaitSeconds);
    ini.setValue(QStringLiteral("exam/backupPauseSeconds"), setup.backupPauseSeconds);
    // The values must be on disk before the path is returned, since the callers open the same file
    // through a Settings object of their own.
    ini.sync();
    return path;
}

std::unique_ptr<TCM1> moduleFor(const CandidateSetup &setup)
{
    auto module = std::make_unique<TCM1>();
    // Each workstation has its own server; the installed settings are only the program's default.
    module->SQLConnection1->close();
    // The hook outlives this call, so it captures copies of the setup's values and not the
    // reference. It is installed after the close, and the connection picks up the workstation's
    // server when it next opens.
    module->SQLConnection1->beforeConnect = [host = setup.host, port = setup.port,
                                             standby = setup.standbyHost,
                                             local = setup.localAddress](RemoteConnection &c) {
        c.params() = QStringList{QStringLiteral("HostName=") + host, QStringLiteral("port=%1").arg(port)};
        if (!local.isEmpty())
            c.params() << QStringLiteral("LocalAddress=") + local;
        c.setStandbyHost(standby);
    };
    module->SQLConnection1->setServiceKey(setup.serviceKey);
    // No one sits at a simulated workstation to choose, so a reconcile error gets a fixed answer.
    module->showUpdateError = [](ReconcileError &) { return ReconcileAction::Cancel; };
    // The same address that CandidateWorkstation::firstIPv4Address returns; the two should change
    // together.
    module->UserIP = QStringLiteral("IP: 10.20.1.50");
    return module;
}

// Members are built in the order the header declares them, whatever the order here. The
// workstation needs the settings, and the backup and the click log need the module, the settings
// and the workstation, so moving those declarations would hand out objects that do not exist yet.
CandidateExam::CandidateExam(const QString &userid, const QString &password, const CandidateSetup &setup)
    : m_userid(userid), m_password(password), m_settings(settingsFile(setup)), m_workstation(m_settings),
      m_module(moduleFor(setup)), m_backup({*m_module, m_settings, m_workstation}),
      m_clicks({*m_module, m_settings, m_workstation})
{}

// Defaulted here and not in the header, because the unique_ptr can only delete a TCM1 where its
// full type is known.
CandidateExam::~CandidateExam() = default;

// Both objects are static because setCurrent is given their addresses, which have to stay valid
// after the return. They are built on the first call only, so a later call with another setup
// keeps the first one's file and values.
void CandidateExam::installProgramDefaults(const CandidateSetup &setup)
{
    static Settings settings(settingsFile(setup));
    static CandidateWorkstation workstation(settings);
    Settings::setCurrent(&settings);
    Workstation::setCurrent(&workstation);
}

// Returns false in every case, so a step can end with "return fail(...)". Only the first message
// is stored, as step and text: "login" with "refused" becomes "login: refused". Nothing here
// clears it, so it also stays after a later step succeeds.
bool CandidateExam::fail(const QString &step, const QString &message)
{
    if (m_failure.isEmpty())
        m_failure = step + QStringLiteral(": ") + message;
    return false;
}

// When prepare fails, open is not tried, and the failure names the step that stopped it.
bool CandidateExam::enter(int examid)
{
    return prepare(examid) && open();
}

bool CandidateExam::logIn()
{
    const UseCaseContext context{*m_module, m_settings, m_workstation};
    Login login(context);
    // A failed activation takes its text from the connection's last error, while a refused login
    // brings a message of its own.
    if (!login.activate().ok)
        return fail(QStringLiteral("login form"), m_module->SQLConnection1->lastError());
    const Login::Result in = login.logIn(m_userid, m_password);
    if (in.step != Login::OpenMenu)
        return fail(QStringLiteral("login"), in.message);
    return true;
}

// Runs the steps in the order of the client's forms and stops at the first one that fails. Nothing
// is started yet, so a room of candidates can be prepared early and opened together later.
bool CandidateExam::prepare(int examid)
{
    const UseCaseContext context{*m_module, m_settings, m_workstation};
    if (!logIn())
        return false;
    const ExamListing::Result listed = ExamListing(context).list(false);
    if (listed.step != ExamListing::Listed)
        return fail(QStringLiteral("listing"), listed.message);
    const PaperSelection::Result selected = PaperSelection(context).select(QString::number(examid), false);
    if (selected.step != PaperSelection::Selected)
        return fail(QStringLiteral("selection"), selected.message);
    PaperLoad load(context);
    // The selection's result fills the load's entries, which are text: year 2024 and semester 1 go
    // in as "2024" and "1".
    const PaperLoad::Entries entries{selected.course, selected.type, QString::number(selected.year),
                                     QString::number(selected.semester)};
    if (load.prepare(entries, false).step != PaperLoad::Drawn)
        return fail(QStringLiteral("paper version"), QStringLiteral("not drawn"));
    const PaperLoad::Result loaded = load.loadPaper();
    if (loaded.step != PaperLoad::Loaded)
        return fail(QStringLiteral("paper load"), loaded.message);
    Consent consent(context);
    // The three calls run from left to right while the list is built, and the loop then looks at
    // their results in the same order. The first failing result in that order is the one reported.
    for (const Consent::Result &step :
         {consent.checkWindow(false), consent.downloadPaper({}), consent.recordEntry(false)}) {
        // More than one outcome lets the candidate go on here, so the failing ones are listed
        // instead of a single expected one.
        if (step.step == Consent::Refused || step.step == Consent::DownloadFailed ||
            step.step == Consent::EntryExists || step.step == Consent::EntryFailed)
            return fail(QStringLiteral("consent"), step.message);
    }
    return true;
}

// Needs a successful prepare on this object, because the start works on the module that prepare
// filled.
bool CandidateExam::open()
{
    const UseCaseContext context{*m_module, m_settings, m_workstation};
    const ExamStart::Result started = ExamStart(context).start(false);
    if (started.step != ExamStart::OpenSession)
        return fail(QStringLiteral("start"), started.message);
    return openPaper();
}

// Goes from the login to openPaper without the listing, selection or consent of a first sitting.
// The exam is named by its number and code from the seeded exam, both passed as text.
bool CandidateExam::reenter(const CampusExam &exam, const ExamOffice &office)
{
    const UseCaseContext context{*m_module, m_settings, m_workstation};
    Login login(context);
    const Login::Result in = login.logIn(m_userid, m_password);
    if (in.step != Login::OpenMenu)
        return fail(QStringLiteral("login"), in.message);
    ReEntry reEntry(context);
    // Both office entries are checked before the re-entry itself, and one that is not taken ends
    // the sequence with a fixed text.
    if (!reEntry.isProctorPassword(office.proctorPassword))
        return fail(QStringLiteral("proctor password"), QStringLiteral("not taken"));
    if (!reEntry.isStaffCode(office.staffCode))
        return fail(QStringLiteral("staff code"), QStringLiteral("not taken"));
    const ReEntry::Result back =
        reEntry.reenter(QString::number(exam.examid), QString::number(exam.code), QStringLiteral("0"));
    if (back.step != ReEntry::OpenSession)
        return fail(QStringLiteral("re-entry"), back.message);
    return openPaper();
}

// Shared by the first sitting and the re-entry, so the recovery runs in both. Each recovery
// follows the load of its part, since it needs the item ids, the number of blanks or the number of
// essays, which the paper has only after loading.
bool CandidateExam::openPaper()
{
    const UseCaseContext context{*m_module, m_settings, m_workstation};
    const AttemptStart::Result attempt = AttemptStart(context).begin(false);
    if (attempt.step != AttemptStart::Started)
        return fail(QStringLiteral("attempt"), attempt.message);
    // The session form's creation: the items, then each part restored from its backups, the
    // fill-in and essay pages loaded on the way.
    PaperLoading loading(context);
    if (loading.loadChoiceItems(m_paper, true) == 0)
        return fail(QStringLiteral("items"), QStringLiteral("the paper has no items"));
    AnswerRecovery recovery(context);
    QStringList restored;
    QString failure;
    if (!recovery.choices(m_paper.itemIds(), &restored, &failure))
        return fail(QStringLiteral("recovery"), failure);
    const PaperLoading::Result fill = loading.loadFillIn(m_paper);
    if (fill.step != PaperLoading::Loaded)
        return fail(QStringLiteral("fill-in"), fill.message);
    if (!recovery.fills(m_paper.blankCount(), &restored, &failure))
        return fail(QStringLiteral("recovery"), failure);
    const PaperLoading::Result essays = loading.loadEssays(m_paper);
    if (essays.step != PaperLoading::Loaded)
        return fail(QStringLiteral("essays"), essays.message);
    if (!recovery.essays(m_paper.essayCount(), &restored, &failure))
        return fail(QStringLiteral("recovery"), failure);
    // Restarted last, once loading and recovery are over, and again after each choice answer.
    m_clicks.restart();
    return true;
}

void CandidateExam::answerChoice(int position, const QString &answer)
{
    ClientDataSet &items = *m_module->CDSExamitem;
    // The item id comes from the data set's row, so the cursor walks there from the top: position
    // 2 takes two steps and stands on the third row. This moves the cursor that handIn's loop also
    // uses, and handIn therefore starts from first again.
    items.first();
    for (int i = 0; i < position && !items.eof(); ++i)
        items.next();
    const int itemId = items.integer(QStringLiteral("id"));
    m_paper.setAnswerAt(position, answer);
    m_backup.choice(position, itemCount(), itemId, answer);
    // m_position is -1 until a choice has been answered, so the very first answer logs no leave.
    if (m_position >= 0)
        m_clicks.leave(itemId, m_paper.QAns.value(position), answer);
    m_clicks.restart();
    m_position = position;
}

// Blanks count from 1 but the list from 0: blank 1 is stored at index 0, while the backup gets the
// number 1. The index is not checked here, so blank must lie between 1 and the paper's blank
// count.
void CandidateExam::answerBlank(int blank, const QString &answer)
{
    m_paper.SFillAns[blank - 1] = answer;
    m_backup.fill(blank, answer);
}

// Counts as answerBlank does: question 3 is stored at index 2 and backed up as 3.
void CandidateExam::answerEssay(int question, const QString &answer)
{
    m_paper.QAnswerList[question - 1] = answer;
    m_backup.essay(question, answer);
}

// Gathers the paper from the module's items and the answers in m_paper, then freezes and uploads
// it. The result speaks for the upload alone; backups that could not be sent show only in
// backupMissed.
bool CandidateExam::handIn()
{
    // A backup that does not go now is no reason to hold the paper back; the hand-in replaces it.
    m_backupMissed = !m_backup.sendPending();
    HandInPaper paper;
    // All three parts are declared present without looking at the counts, so the exam played
    // should have choices, blanks and essays.
    paper.hasChoice = paper.hasFill = paper.hasEssay = true;
    ClientDataSet &items = *m_module->CDSExamitem;
    for (items.first(); !items.eof(); items.next()) {
        // The values are matched to the item's members by position, so their order has to follow
        // HandInPaper::Item.
        paper.items << HandInPaper::Item{
            items.integer(QStringLiteral("id")),    items.text(QStringLiteral("Answer")),
            items.number(QStringLiteral("score")),  items.integer(QStringLiteral("isimage")),
            items.text(QStringLiteral("question")), {}};
    }
    paper.answers = m_paper.answersInOrder();
    paper.fillOpened = m_paper.FillCheck;
    paper.passage = m_paper.FillPassage;
    paper.fillKeys = m_paper.AnsList;
    for (const QString &points : m_paper.ScoreList)
        paper.fillPoints << points.toDouble();
    // The line carries the blank's number from 1, and a blank with no stored answer goes in as an
    // empty text.
    for (int k = 0; k < m_paper.blankCount(); ++k)
        paper.answerLines << FillAnswerLine::compose(k + 1, m_paper.SFillAns.value(k));
    paper.essayOpened = m_paper.AnsCheck;
    paper.essayAnswers = m_paper.QAnswerList;
    paper.examType = m_module->ExamType;
    HandInScoring::ChoiceScore choice;
    HandInScoring::FillScore fill;
    const UseCaseContext context{*m_module, m_settings, m_workstation};
    // As the session's hand-in does: the answers frozen, then the keys read.
    PaperHandIn handIn(context);
    // A failure here does not end the hand-in. It is noted in keysMissing, and the upload gets a
    // function that repeats the same call on the same object.
    paper.keysMissing = !handIn.freezeAndReadKeys(&paper);
    const HandInUpload::Result uploaded =
        HandInUpload(context).upload(&paper, &choice, &fill, [&handIn](HandInPaper *missing) {
            return handIn.freezeAndReadKeys(missing);
        });
    if (uploaded.step != HandInUpload::Uploaded)
        return fail(QStringLiteral("hand-in"), uploaded.message);
    return true;
}

// The table is 0 for choices, 1 for blanks and 2 for essays, and no other value is allowed. Only
// changes not yet applied are counted, not all rows of the table.
int CandidateExam::waitingRows(int table) const
{
    const ClientDataSet *tables[] = {m_module->CDSExamBackupChoice, m_module->CDSExamBackupFill,
                                     m_module->CDSExamBackupAns};
    return tables[table]->changeCount();
}

// Asked of the connection and not of the setup, since a session can move to the standby host.
QString CandidateExam::serverHost() const
{
    return m_module->SQLConnection1->serverHost();
}

// Needs a loaded paper, whose item ids and counts say what to read. The reads stop at the first
// failure, so the lists after it are left as the caller passed them.
bool CandidateExam::recovered(QStringList *choices, QStringList *blanks, QStringList *essays)
{
    AnswerRecovery recovery({*m_module, m_settings, m_workstation});
    QString failure;
    if (!recovery.choices(m_paper.itemIds(), choices, &failure) ||
        !recovery.fills(m_paper.blankCount(), blanks, &failure) ||
        !recovery.essays(m_paper.essayCount(), essays, &failure))
        return fail(QStringLiteral("recovery"), failure);
    return true;
}

} // namespace xumexam::bench
