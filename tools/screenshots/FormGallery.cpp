// Renders every form built so far, in the states a reader of the documentation wants to see,
// against a running server, and saves each as a PNG. The clock is pinned, so that a rerun draws
// the same pictures.

#include "BankSearchPanel.h"
#include "CheckedPaper.h"
#include "ClientModuleUnit1.h"
#include "DayListing.h"
#include "DayPrintout.h"
#include "DesktopPlatform.h"
#include "dialogs/Dialogs.h"
#include "forms/ScreenFit.h"
#include "ImportPanel.h"
#include "Login.h"
#include "MonitorGridModel.h"
#include "MonitorRefresh.h"
#include "PaperTextBox.h"
#include "PicturePanel.h"
#include "PracticeSelection.h"
#include "settings/Settings.h"
#include "statements/CheckingStatements.h"
#include "text/QtChineseTexts.h"
#include "text/TextFile.h"
#include "UniAdditem.h"
#include "UniAnsStatus.h"
#include "UniCheckExam.h"
#include "UniConsent.h"
#include "UniCreateExam.h"
#include "UniEnter.h"
#include "UniExamImage.h"
#include "UniExamMonitor.h"
#include "UniFanalysis.h"
#include "UniFChoice.h"
#include "UniFExam.h"
#include "UniManage.h"
#include "UniManu.h"
#include "UniNaAnsStatus.h"
#include "UniPraQzit.h"
#include "UniPw.h"
#include "UniQuiz.h"
#include "UniScoreQuery.h"
#include "UnitFill.h"
#include "UnitNaExamPra.h"
#include "WebEngineView.h"
#include "workstation/DesktopWorkstation.h"

#include <cstdio>
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QColor>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegion>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

using namespace xumexam;

namespace {

// The gallery never enters app.exec(), so queued activations, timers and repaints run only in
// calls like this. Twenty rounds with 10 ms of sleep give them at least 200 ms.
void settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// The desktop workstation with its clock stopped.
class PinnedClockWorkstation : public DesktopWorkstation
{
public:
    // Only the date and the tick count are replaced; everything else is answered by the real
    // desktop workstation.
    PinnedClockWorkstation(const Settings &settings, const QDateTime &now)
        : DesktopWorkstation(settings), m_now(now)
    {}
    QDateTime currentDateTime() const override { return m_now; }
    // The paper version is drawn from the tick count.
    quint32 tickCount() const override { return 123456; }

private:
    QDateTime m_now;
};

// No box may wait for a hand nobody has: each is printed and answered as if closed.
class PrintedDialogs : public Dialogs
{
public:
    void showMessage(const QString &text) override { std::printf("message: %s\n", qPrintable(text)); }
    Answer messageDlg(const QString &text, Kind) override
    {
        std::printf("question: %s\n", qPrintable(text));
        // No is the answer that agrees to nothing, so a question leaves the form's state alone.
        return No;
    }
    QString inputBox(const QString &, const QString &, const QString &preset) override { return preset; }
    // False reads as cancelled, and the caller's value is left untouched.
    bool inputQuery(const QString &, const QString &, QString &, bool) override { return false; }
};

// The authoring pictures need an exam of their own with staged items: every question is agreed to.
class AgreeingDialogs : public PrintedDialogs
{
public:
    Answer messageDlg(const QString &text, Kind kind) override
    {
        // Called for its printing; the No it returns is dropped.
        PrintedDialogs::messageDlg(text, kind);
        return Yes;
    }
};

// The login shows the server's time of day and ticks on. It stops at the pinned time once the
// activation that showing the form queues has set it from the server.
void pinLoginClock(TFEnter &enter, const QTime &time)
{
    // The queued activation has to run first, or it would overwrite the pinned time afterwards.
    // The timer is stopped next, so that no tick moves the clock before the picture is taken.
    settle();
    enter.Timer1->stop();
    enter.Clock.setTime(time);
    enter.EditClock->setText(enter.Clock.text());
}

// A user of the demo campus logged in as the login form does, so the server opens his session.
bool logInAs(const char *id, const char *password)
{
    Login login(UseCaseContext::current());
    const Login::Result result = login.logIn(QString::fromLatin1(id), QString::fromLatin1(password));
    // A login that asks for a new password has succeeded too, so both steps count.
    if (result.step == Login::OpenMenu || result.step == Login::OpenPasswordChange)
        return true;
    std::printf("FAILED to log in as %s: %s\n", id, qPrintable(result.message));
    return false;
}

// A printed page drawn at a quarter of the printer's dots.
bool savePage(const DayPrintout::Page &page, const QString &folder, const QString &name)
{
    // An inch is 0.0254 m, so 300 dots per inch would give 11811 dots per metre. With the
    // printer's density set on the image, fonts sized in points come out in printer dots before
    // the painter scales them down.
    const int dotsPerMeter = qRound(DayPrintout::kDotsPerInch / 0.0254);
    // At a scale of 0.25 these pixels cover a page of 4960 x 7016 dots.
    QImage image(QSize(1240, 1754), QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(0.25, 0.25);
        DayPrintout::paintPage(painter, page);
    }
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool saved = image.save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

// The form drawn on a screen of the size it is used at, centred as a window of its size opens;
// a control the screen cannot show whole fails the picture.
bool save(QWidget &form, const QString &folder, const QString &name, QSize screen = ScreenSize::Menu)
{
    // The first settle lets the form finish what showing it queued, so that layOut() works on its
    // final contents; the second lets the new layout take effect before controls are checked and
    // drawn.
    settle();
    ScreenFit::layOut(form, screen);
    settle();
    // Each control found is printed and makes the result false, but the picture is still saved, so
    // that the reader can see what went wrong.
    const QStringList offScreen = ScreenFit::offScreenControls(form, screen);
    for (const QString &control : offScreen)
        std::printf("OFF SCREEN %s: %s\n", qPrintable(name), qPrintable(control));
    QImage image(screen, QImage::Format_RGB32);
    image.fill(QColor(0x3a, 0x6e, 0xa5));
    {
        QPainter painter(&image);
        // A form larger than the screen is cut to it. An 800 x 600 form on a 1024 x 768 screen is
        // drawn at (112, 84); one 1200 wide is cut to 1024 and starts at 0.
        const QSize size = form.size().boundedTo(screen);
        form.render(&painter,
                    QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2),
                    QRegion(QRect(QPoint(0, 0), size)));
    }
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool saved = image.save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved && offScreen.isEmpty();
}

// The first page of a PDF document as poppler draws it.
bool savePdfPage(const QString &file, const QString &folder, const QString &name)
{
    // The prefix has no extension because pdftoppm adds .png itself, and -singlefile keeps it from
    // adding a page number.
    const QString prefix = QDir(folder).filePath(name);
    // Waits for the tool to end. A tool that is not installed or crashes gives a negative result,
    // which counts as a failed picture like any other nonzero one.
    const int result = QProcess::execute(
        QStringLiteral("pdftoppm"), {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", file, prefix});
    const bool saved = result == 0 && QFile::exists(prefix + QStringLiteral(".png"));
    std::printf("%s %s.png\n", saved ? "saved" : "FAILED", qPrintable(prefix));
    return saved;
}

// A page as the program's browser draws it.
bool saveWebPage(const QString &file, const QString &folder, const QString &name)
{
    QWidget window;
    window.resize(1024, 1400);
    WebEngineView view(&window);
    view.widget()->setGeometry(window.rect());
    window.show();
    view.load(QUrl::fromLocalFile(file));
    QElapsedTimer waited;
    waited.start();
    // Loading needs the event loop, so the wait is made of settle() rounds rather than one long
    // sleep. It gives up after about 30 seconds.
    while (view.isBusy() && waited.elapsed() < 30000)
        settle();
    // The page paints a moment after it has loaded.
    for (int i = 0; i < 10; ++i)
        settle();
    // Still busy here means the time ran out; no picture is saved then.
    if (view.isBusy()) {
        std::printf("FAILED to load %s\n", qPrintable(file));
        return false;
    }
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

} // namespace

// Draws the forms in a fixed sequence over shared state: the settings, workstation, data module
// and dialogs are made current first, and each login decides whose data the forms after it show. A
// failed picture clears ok, but the run goes on to the rest. The exit code is 0 when everything
// succeeded, 1 when a picture or login failed or the module could not connect, and 2 for an
// unreadable --clock.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("澄嵐大電腦線上測驗系統"));
    xumexam::installQtChineseTexts();
    // A blinking caret would be drawn or not depending on the moment of the picture.
    QApplication::setCursorFlashTime(0);
    QCommandLineParser parser;
    parser.addOption({"port", "Port of the running server.", "port"});
    parser.addOption({"out", "Folder for the pictures.", "folder"});
    parser.addOption(
        {"clock", "Date-time the forms show (yyyy-MM-ddTHH:mm:ss); now without it.", "datetime"});
    parser.addOption({"rules", "The exam rules file the consent form shows.", "file"});
    parser.process(app);
    // A text that is not an ISO date-time gives an invalid value, which the check below turns into
    // exit code 2.
    const QDateTime clock = parser.isSet("clock") ? QDateTime::fromString(parser.value("clock"), Qt::ISODate)
                                                  : QDateTime::currentDateTime();
    if (!clock.isValid()) {
        std::fprintf(stderr, "gallery: --clock %s is not a date-time\n", qPrintable(parser.value("clock")));
        return 2;
    }

    // Holds the settings file and the other working files, and is removed when main returns.
    QTemporaryDir work;
    const QString iniPath = work.filePath(QStringLiteral("xumexam.ini"));
    {
        // The block makes QSettings write the file out before Settings opens it below.
        QSettings ini(iniPath, QSettings::IniFormat);
        ini.setValue(QStringLiteral("server/primaryHost"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("server/secondaryHost"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("server/port"), parser.value("port").toInt());
        ini.setValue(QStringLiteral("workstation/workingFolder"), work.path());
        ini.setValue(QStringLiteral("workstation/displaySwitching"), false);
    }
    if (parser.isSet("rules"))
        QFile::copy(parser.value("rules"), work.filePath(QStringLiteral("Examrule.txt")));
    Settings settings(iniPath);
    Settings::setCurrent(&settings);
    DesktopPlatform platform(settings);
    PinnedClockWorkstation workstation(settings, clock);
    // setCurrent() hands back the workstation that was current before, which is kept for the
    // guard.
    Workstation *const desktopWorkstation = Workstation::setCurrent(&workstation);
    // Declared after the pinned workstation, so it runs before that object is destroyed and the
    // current pointer is never left dangling.
    const auto restoreWorkstation =
        qScopeGuard([desktopWorkstation] { Workstation::setCurrent(desktopWorkstation); });
    const QString folder = parser.value("out");
    QDir().mkpath(folder);

    TCM1 module;
    // Set before the first form is made, because the forms work on this one module; the gallery
    // itself reads and changes it between forms.
    CM1 = &module;
    // Without a connection there is nothing to draw, so this failure ends the run at once.
    if (!module.SQLConnection1->isConnected()) {
        std::fprintf(stderr, "gallery: %s\n", qPrintable(module.SQLConnection1->lastError()));
        return 1;
    }
    bool ok = true;

    TFEnter enter;
    FEnter = &enter;
    enter.show();
    enter.FormActivate();
    pinLoginClock(enter, clock.time());
    ok &= save(enter, folder, QStringLiteral("login"));
    // The panels share one form, so all three are hidden before the wanted one is shown; otherwise
    // the previous round's panel could remain in the picture.
    for (QFrame *panel : {enter.PanelDeleteLog, enter.PanelDelay}) {
        enter.Panel1->hide();
        enter.PanelDeleteLog->hide();
        enter.PanelDelay->hide();
        panel->show();
        ok &= save(enter, folder, QStringLiteral("exam-office-") + panel->objectName());
    }
    enter.hide();

    // The rows are in the order of the roles, so role 1 takes the first row and role 5 the last.
    const char *users[][2] = {{"4100001", "student01"},
                              {"2100001", "teacher01"},
                              {"3100001", "bankuser01"},
                              {"5100001", "office001"},
                              {"9100001", "admin0001"}};
    for (int role = 1; role <= 5; ++role) {
        ok &= logInAs(users[role - 1][0], users[role - 1][1]);
        // A new menu is made after every login, so nothing of the previous role's menu is carried
        // over.
        TFManu menu;
        menu.show();
        ok &= save(menu, folder, QStringLiteral("menu-role-%1").arg(role));
    }

    // Drawn for the user of the last round, role 5, who is still logged in.
    TFPw password;
    password.show();
    ok &= save(password, folder, QStringLiteral("password-change"));

    // A student of the demo campus on the way into an exam.
    PrintedDialogs printedDialogs;
    Dialogs *const qtDialogs = Dialogs::setCurrent(&printedDialogs);
    // Declared after printedDialogs, so the earlier dialogs are current again before that object
    // goes.
    const auto restoreDialogs = qScopeGuard([qtDialogs] { Dialogs::setCurrent(qtDialogs); });
    ok &= logInAs("4100001", "student01");
    {
        TFConsent consent;
        consent.show();
        ok &= save(consent, folder, QStringLiteral("consent-start"));
        consent.Button1Click();
        ok &= save(consent, folder, QStringLiteral("consent-listing"));
        consent.LinkPracticeClick();
        // The timer's handler is called by hand instead of waiting for real ticks. Four calls are
        // the limit, so a panel that never appears cannot hang the run.
        for (int tick = 0; tick < 4 && !consent.PanelConsent->isVisible(); ++tick)
            consent.Timer1Timer();
        ok &= save(consent, folder, QStringLiteral("consent-rules"));
        // Shown directly, without going through a real re-entry into an exam.
        consent.PanelReEntry->show();
        consent.PanelReEntry->raise();
        ok &= save(consent, folder, QStringLiteral("consent-re-entry"));
    }
    // His licensing practice: the selection, a random paper half answered, its checked paper.
    {
        TFPraQuiz selection;
        // The window state is cleared first so that the fixed geometry below takes hold, whatever
        // state the form opens in.
        selection.setWindowState(Qt::WindowNoState);
        selection.setGeometry(0, 0, 1024, 768);
        selection.show();
        ok &= save(selection, folder, QStringLiteral("practice-selection"));
        TFNaAnswer practiceSheet;
        // Set before the practice form is made. The guard clears the pointer before the sheet it
        // points to is destroyed.
        FNaAnswer = &practiceSheet;
        const auto dropPracticeSheet = qScopeGuard([] { FNaAnswer = nullptr; });
        PracticeSelection draw(UseCaseContext::current());
        // Draws from the first entry of the selection's list. If no paper is drawn, the two
        // practice pictures are skipped, the run counts as failed, and the gallery goes on.
        if (draw.drawRandom(selection.ComboBox4->itemText(0)).step == PracticeSelection::Drawn) {
            TFNaExamPra practice;
            practice.setWindowState(Qt::WindowNoState);
            practice.setGeometry(0, 0, 1024, 768);
            practice.show();
            // Stopped so that the time shown does not depend on how long the answering below
            // takes.
            practice.Timer1->stop();
            // Integer division leaves the middle item of an odd paper unanswered: of 25 items, 12
            // are answered.
            for (int i = 0; i < practice.session().itemCount() / 2; ++i) {
                practice.ComboBox5->setCurrentIndex(i);
                practice.ComboBox5Change();
                // The remainder runs through 0, 3, 2, 1 and then repeats, so all four choices
                // occur and a rerun gives the same answers.
                practice.RadioGroup2->button(i * 7 % 4)->click();
            }
            // Back to the first item, which is one of the answered ones when the paper has at
            // least two.
            practice.ComboBox5->setCurrentIndex(0);
            practice.ComboBox5Change();
            ok &= save(practice, folder, QStringLiteral("practice-session"));
            const PracticeCheck::Result checked = practice.session().check();
            ok &= savePdfPage(checked.paperPath, folder, QStringLiteral("practice-checked-paper"));
        } else {
            std::printf("FAILED to draw a practice paper\n");
            ok = false;
        }
    }

    // The anatomy midterm as its teacher tries it: the paper with a picture, then its two pages.
    ok &= logInAs("2100001", "teacher01");
    {
        TFConsent consent;
        consent.show();
        consent.Button1Click();
        // There is no break, so the last matching entry is the one chosen.
        for (int i = 0; i < consent.ComboBox1->count(); ++i) {
            if (consent.ComboBox1->itemText(i).contains(QStringLiteral("解剖學")))
                consent.ComboBox1->setCurrentIndex(i);
        }
        consent.BitBtn1Click();
        for (int tick = 0; tick < 4 && !consent.PanelConsent->isVisible(); ++tick)
            consent.Timer1Timer();
        consent.BitBtn5Click();
        consent.hide();
        TFAnswer sheet;
        // As with the practice sheet, the pointer is set before the question form is made and
        // cleared before the sheet goes.
        FAnswer = &sheet;
        const auto dropSheet = qScopeGuard([] { FAnswer = nullptr; });
        TFQuestion question(false);
        question.setWindowState(Qt::WindowNoState);
        question.setGeometry(0, 0, 1024, 768);
        question.show();
        // Stops at the first item whose picture is visible. When none has one, the last item stays
        // current.
        for (int i = 0; i < question.ComboBox5->count(); ++i) {
            question.ComboBox5->setCurrentIndex(i);
            question.ComboBox5Change();
            if (question.ItemPicture->isVisible())
                break;
        }
        ok &= save(question, folder, QStringLiteral("session-choice"));
        question.Button1Click();
        ok &= save(question, folder, QStringLiteral("session-fill"));
        question.Button11Click();
        ok &= save(question, folder, QStringLiteral("session-essay"));
        question.Button12Click();

        // Half the paper answered, a few items marked.
        for (int i = 0; i < question.itemCount() / 2; ++i) {
            question.ComboBox5->setCurrentIndex(i);
            question.ComboBox5Change();
            question.RadioGroup2->button(i * 7 % 4)->click();
            // Items 3, 8 and 13 are the first to be marked, with buttons 0, 2 and 1, so the sheet
            // shows different marks.
            if (i % 5 == 3)
                question.RadioGroup1->button(i % 3)->click();
        }
        // Marks the item the loop left current, the last one answered.
        question.RadioGroup1->button(2)->click();
        question.BitBtn1Click();
        ok &= save(sheet, folder, QStringLiteral("answer-sheet"));
        sheet.BitBtn1Click();

        // For a duration of 50 this sets the clock to 48:59, one second before the last minute, so
        // that the single timer call below is enough to reach it.
        question.Elapsed.ExamMin = quint16(module.ExamDuration - 2);
        question.Elapsed.ExamSec = 59;
        question.Timer1Timer();
        ok &= save(question, folder, QStringLiteral("session-last-minute"));

        // Set by hand before the paper is handed in, so that the result and the checked paper are
        // there to be drawn.
        question.Paper.MustCheck = true;
        question.BitBtn3Click();
        ok &= save(question, folder, QStringLiteral("session-result"));
        // The page is found by the user's id: the id 2100001 gives 2100001Exam.html in the paper
        // folder.
        ok &= saveWebPage(CheckedPaper(UseCaseContext::current()).paperFolder() + QLatin1Char('/') +
                              module.UserID + QStringLiteral("Exam.html"),
                          folder, QStringLiteral("checked-paper"));
    }
    // The exam-setting page of the same teacher: the paper view of the midterm, the two panels
    // that make new exams, and a custom exam's staged items in the item list.
    {
        TFCreateExam page;
        page.setWindowState(Qt::WindowNoState);
        page.setGeometry(0, 0, 1152, 864);
        page.show();
        page.FormActivate();
        // This is the module's own dataset, which the form works on as well. Moving its cursor
        // stands in for picking a row in the grid, and the click handler called after the loop
        // then acts on that row.
        ClientDataSet &exams = *module.CDSXumexamid;
        for (exams.first(); !exams.eof(); exams.next()) {
            if (exams.text(QStringLiteral("coursename")).contains(QStringLiteral("解剖學")))
                break;
        }
        page.DBGrid1CellClick();
        ok &= save(page, folder, QStringLiteral("authoring-setting"), ScreenSize::Authoring);
        page.BitBtn5Click();
        ok &= save(page, folder, QStringLiteral("authoring-paper-view"), ScreenSize::Authoring);
        // Kept now, while the cursor still stands on the midterm; the search and the item forms
        // further down need the id after a new exam has been made.
        const int midterm = exams.integer(QStringLiteral("examid"));
        // Each panel is hidden before the next one opens, here and below, so that it does not
        // cover the next picture.
        page.Panel4->hide();
        page.BitBtn2Click();
        page.BitBtn3Click();
        ok &= save(page, folder, QStringLiteral("authoring-options"), ScreenSize::Authoring);
        page.Panel2->hide();
        page.BitBtn4Click();
        page.ComboBox11->setCurrentIndex(1);
        page.ComboBox12->setCurrentIndex(0);
        page.Edit3->setText(QStringLiteral("解剖學專題"));
        page.ComboBox14->setCurrentIndex(20);
        page.ComboBox15->setCurrentIndex(4);
        page.ComboBox16->setCurrentIndex(3);
        for (QComboBox *flag : {page.ComboSelfChoice, page.ComboSelfFill, page.ComboSelfAns,
                                page.ComboSelfEmail, page.ComboSelfCheck})
            flag->setCurrentIndex(0);
        // Has to follow the loop, which sets all five flags to their first entry.
        page.ComboSelfChoice->setCurrentIndex(1);
        ok &= save(page, folder, QStringLiteral("authoring-custom"), ScreenSize::Authoring);
        AgreeingDialogs agreeing;
        // Making the exam and staging its items asks questions that need a Yes. This object lives
        // only to the end of the block, so the printed dialogs are put back before then.
        Dialogs::setCurrent(&agreeing);
        page.BitBtn21Click();
        page.BitBtn12Click();
        const QStringList questions = {QStringLiteral("下列何者屬於長骨?"), QStringLiteral("心臟位於何處?")};
        // Each round inserts an item, fills its fields and confirms it. The choices and the score
        // are the same for both, since only the list is drawn.
        for (const QString &question : questions) {
            page.ItemInsert->click();
            page.DBMemo1->setPlainText(question);
            page.DBEditA->setText(QStringLiteral("肱骨"));
            page.DBEditB->setText(QStringLiteral("腕骨"));
            page.DBEditC->setText(QStringLiteral("胸骨"));
            page.DBEditD->setText(QStringLiteral("髕骨"));
            page.DBEditScore->setText(QStringLiteral("2"));
            page.BitBtn24Click();
        }
        page.BitBtn14Click();
        ok &= save(page, folder, QStringLiteral("authoring-item-list"), ScreenSize::Authoring);
        page.Panel7->hide();
        // The import panel holding a teacher's file of two items, stripped of its markers.
        {
            QTemporaryDir files;
            const QString path = QDir(files.path()).filePath(QStringLiteral("items.txt"));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            // Written as UTF-8 with a byte order mark in front and CRLF line ends.
            file.write(
                QStringLiteral("001 下列何者是人體最大的淋巴器官？\r\n(A) 胸腺\r\n(B) 脾臟\r\n(C) 扁桃腺\r\n"
                               "(D) 淋巴結\r\nAns B\r\nSco 2\r\n\r\n"
                               "002 心臟的節律點位於？\r\n(A) 房室結\r\n(B) 希氏束\r\n(C) 竇房結\r\n"
                               "(D) 浦金氏纖維\r\nAns C\r\nSco 2\r\n")
                    .toUtf8()
                    .prepend("\xEF\xBB\xBF"));
            // Closed so that the whole text is on disk before the panel loads it.
            file.close();
            page.BitBtn13Click();
            // Replaces the file dialog, which nobody could answer here. The path is captured by
            // value because the panel keeps the function after this block has ended.
            page.Panel9->chooseTextFile = [path] { return path; };
            page.Panel9->LoadClick();
            page.Panel9->StripClick();
            ok &= save(page, folder, QStringLiteral("authoring-import"), ScreenSize::Authoring);
            page.Panel9->hide();
        }
        // The teacher's own items of the midterm found for reuse (in their stored order, so that a
        // rerun draws the same picture), two of them ticked.
        page.Panel10->SourceBox->setCurrentIndex(BankSearch::ExamItems);
        // Called by hand after the index is set, so the panel follows the new source before the
        // keyword is filled in.
        page.Panel10->SourceChange();
        // The keyword is the exam's id, which limits the search to the midterm's items.
        page.Panel10->Keyword1->setText(QString::number(midterm));
        page.Panel10->SearchClick();
        // qMin copes with a search that finds fewer than two items.
        for (int i = 0; i < qMin(2, page.Panel10->TickList->count()); ++i)
            page.Panel10->TickList->item(i)->setCheckState(Qt::Checked);
        page.Memo2->selectFirst(QStringLiteral("試題編號: "));
        ok &= save(page, folder, QStringLiteral("authoring-bank-search"), ScreenSize::Authoring);
        // Done before the agreeing dialogs go out of scope; from here on questions are answered No
        // again.
        Dialogs::setCurrent(&printedDialogs);

        // The item forms below work on the module's current exam. The dataset is opened again for
        // this id alone, so its cursor cannot be left on the custom exam made above.
        module.Examid = midterm;
        exams.setCommandText(QLatin1String(statements::XumexamidByExamid));
        exams.setParam(QStringLiteral("Q1"), midterm);
        exams.open();
        TFChoice choice;
        choice.show();
        choice.FormActivate();
        ok &= save(choice, folder, QStringLiteral("authoring-stored-items"));
        // The picture tool holding the picture of the first item that has one.
        ClientDataSet &items = *module.CDSExamitem;
        // The empty body is intended: the loop only moves the cursor to the first item with a
        // picture, or to the end when there is none.
        for (items.first(); !items.eof() && items.integer(QStringLiteral("isimage")) <= 0; items.next()) {
        }
        // Called by hand so that the form follows the cursor moved by the loop.
        choice.DataSource1DataChange();
        ok &= save(choice, folder, QStringLiteral("authoring-picture-tool"));
        choice.hide();

        TFFill fill;
        fill.show();
        fill.FormActivate();
        fill.chooseBlank(2);
        ok &= save(fill, folder, QStringLiteral("authoring-fill"));
        fill.hide();
        TFQuiz quiz;
        quiz.show();
        quiz.FormActivate();
        ok &= save(quiz, folder, QStringLiteral("authoring-essay"));
        quiz.hide();
        TFExamImage library;
        library.show();
        library.FormActivate();
        library.BitBtn1Click();
        library.BitBtn3Click();
        ok &= save(library, folder, QStringLiteral("authoring-picture-library"));
        library.hide();
    }

    // The exam settings form of each role that opens it; the midterm's attendance; the day's
    // exams as the exam office prints them.
    ok &= logInAs("5100001", "office001");
    {
        TFManage manage;
        manage.show();
        ok &= save(manage, folder, QStringLiteral("manage-staff"));
        // Built from the gallery's own settings and pinned workstation, so the listing runs under
        // the same clock as the forms.
        const UseCaseContext context{module, settings, workstation};
        // Lists the exams of the pinned day, so --clock also decides what the printout contains.
        const DayListing::Result day = DayListing(context).listDay(clock.date());
        const QVector<DayPrintout::Page> pages =
            DayPrintout::layout(ListedExams::titleLine(clock.date(), settings.institutionTitle()), day.exams);
        ok &= savePage(pages.first(), folder, QStringLiteral("manage-printout"));
    }
    ok &= logInAs("9100001", "admin0001");
    {
        TFManage manage;
        manage.show();
        ok &= save(manage, folder, QStringLiteral("manage-administrator"));
        // The monitor over the class's midterm, handed in by all but the absent.
        ClientDataSet &exams = *module.CDSXumexamid;
        int midterm = 0;
        // The first match ends the loop, although next() still runs once more before the test;
        // only the id is used afterwards, not the cursor. It stays 0 when no midterm is found.
        for (exams.first(); !exams.eof() && !midterm; exams.next()) {
            if (exams.text(QStringLiteral("examtype")).contains(QStringLiteral("期中考")))
                midterm = exams.integer(QStringLiteral("examid"));
        }
        TFExamMonitor monitor(midterm);
        monitor.show();
        // Without a midterm the wait is skipped and the run counts as failed. Otherwise up to 30
        // seconds are allowed for the refresh, so that the grid is filled before it is sorted and
        // drawn.
        ok &= midterm > 0 && monitor.refresh()->wait(30000);
        monitor.DBGrid1->sortByColumn(MonitorGridModel::State, Qt::DescendingOrder);
        ok &= save(monitor, folder, QStringLiteral("exam-monitor"));
    }
    ok &= logInAs("2100001", "teacher01");
    {
        TFManage manage;
        manage.show();
        ok &= save(manage, folder, QStringLiteral("manage-teacher"));
        ClientDataSet &exams = *module.CDSXumexamid;
        // The loop leaves the cursor on the anatomy midterm, the row the attendance button then
        // works on.
        for (exams.first(); !exams.eof(); exams.next()) {
            if (exams.text(QStringLiteral("coursename")).contains(QStringLiteral("解剖學")))
                break;
        }
        manage.BitBtn6Click();
        ok &= save(manage, folder, QStringLiteral("manage-attendance"));
    }
    // The class's midterm as its teacher checks it: a student's choice items, fill-in blanks and
    // essays, then the score report.
    {
        TFCheckExam checking;
        checking.show();
        // Lets the queued activation finish before the form is operated.
        settle();
        checking.Button5Click();
        for (int i = 0; i < checking.ComboBox8->count(); ++i) {
            if (checking.ComboBox8->itemText(i).contains(QStringLiteral("期中考"))) {
                checking.ComboBox8->setCurrentIndex(i);
                checking.ComboBox8Change();
                break;
            }
        }
        // Takes the fourth student, or the last one when there are fewer: with two entries the
        // index is 1.
        checking.ComboBox7->setCurrentIndex(qMin(3, checking.ComboBox7->count() - 1));
        checking.ComboBox7Change();
        checking.Button6Click();
        // Selects the second row.
        checking.DBGrid1->setCurrentCell(1, 0);
        ok &= save(checking, folder, QStringLiteral("checking-choice"));
        checking.Button3Click();
        ok &= save(checking, folder, QStringLiteral("checking-fill"));
        checking.Button4Click();
        ok &= save(checking, folder, QStringLiteral("checking-essay"));
        AgreeingDialogs agreeing;
        // Swapped in for this one click, whose question has to be answered with Yes for the report
        // to appear.
        Dialogs::setCurrent(&agreeing);
        checking.Button8Click();
        Dialogs::setCurrent(&printedDialogs);
        ok &= save(checking, folder, QStringLiteral("checking-report"));
    }
    // The class's midterm analysed: the rates' distribution, the chart of its first item, the
    // statistics panel and the answer times; then the teacher's own scores.
    {
        TFAnalysis analysis;
        analysis.show();
        settle();
        for (int row = 0; row < analysis.DBGrid1->rowCount(); ++row) {
            for (int column = 0; column < analysis.DBGrid1->columnCount(); ++column) {
                const QTableWidgetItem *cell = analysis.DBGrid1->item(row, column);
                // item() gives null for a cell that was never filled. There is no break, so the
                // last row naming a midterm is the one selected.
                if (cell && cell->text().contains(QStringLiteral("期中考")))
                    analysis.DBGrid1->setCurrentCell(row, 0);
            }
        }
        analysis.Button1Click();
        ok &= save(analysis, folder, QStringLiteral("analysis-distribution"));
        // The id of the report's first item block selected, as a double click leaves it.
        analysis.Memo1->selectFirst(QStringLiteral("試題編號: "));
        QTextCursor cursor = analysis.Memo1->textCursor();
        // The selection covers the label, so the cursor first drops to its end and then extends to
        // the end of the line. Of a line with the label and 123, only 123 stays selected, which is
        // what the double-click handler is given.
        cursor.setPosition(cursor.selectionEnd());
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        analysis.Memo1->setTextCursor(cursor);
        analysis.Memo1DblClick();
        ok &= save(analysis, folder, QStringLiteral("analysis-item-chart"));
        analysis.Button6Click();
        ok &= save(analysis, folder, QStringLiteral("analysis-statistics"));
        // The answer times over the click log the demo's students left.
        analysis.Button13->click();
        analysis.N1Click();
        ok &= save(analysis, folder, QStringLiteral("analysis-answer-times"));
    }
    {
        TFScoreQuery query;
        query.show();
        settle();
        ok &= save(query, folder, QStringLiteral("score-query"));
    }
    // The bank user's input form: last year's pharmacology paper listed, then a file of two items
    // read into the import box and stripped.
    ok &= logInAs("3100001", "bankuser01");
    {
        TFAdditem bank;
        bank.setGeometry(0, 0, 1024, 768);
        bank.show();
        bank.FormActivate();
        // With an ExamYear of 113 this asks for 112.
        bank.ComboBox2->setCurrentText(QString::number(module.ExamYear - 1));
        bank.BitBtn1Click();
        ok &= save(bank, folder, QStringLiteral("bank-input"));
        // Lies in the gallery's working folder, which outlives the form and the function that
        // returns this path.
        const QString file = work.filePath(QStringLiteral("bank-paper.txt"));
        // The markers differ from those of the teacher's file above: A. instead of (A), An instead
        // of Ans, and Sc instead of Sco.
        TextFile::writeBytes(file, TextFile::utf8WithByteOrderMark(QStringLiteral(
                                       "01 下列何者為 COX-2 選擇性抑制劑？\r\nA. Aspirin\r\nB. Ibuprofen\r\n"
                                       "C. Celecoxib\r\nD. Naproxen\r\nAn C\r\nSc 1.25\r\n\r\n"
                                       "02 Digoxin 中毒時最常見的心律不整是？\r\nA. 心房撲動\r\n"
                                       "B. 心室早期收縮\r\nC. 竇性心搏過速\r\nD. 右束支傳導阻滯\r\nAn B\r\n"
                                       "Sc 1.25\r\n")));
        // Stands in for the file dialog, as on the import panel.
        bank.chooseTextFile = [file] { return file; };
        bank.BitBtn6Click();
        bank.BitBtn7Click();
        ok &= save(bank, folder, QStringLiteral("bank-input-import"));
    }
    // Both pointers are cleared before the form and the module they point to are destroyed at the
    // end of main.
    FEnter = nullptr;
    CM1 = nullptr;
    return ok ? 0 : 1;
}
