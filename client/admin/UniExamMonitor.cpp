/*
 * Shows the candidates of one exam and lets staff act on the selected one. The timer, the refresh
 * button, a change of exam and a completed action all go through Timer1Timer(), which starts a
 * read; its result comes back to refreshed(), which replaces the rows, the exam and the counts.
 * The table shows m_grid through m_filter, so its row numbers are those of the sorted and filtered
 * view, and a candidate is remembered by id instead. Both panels are filled by openPanel(), and
 * their confirm buttons hand the boxes' text to m_desk.
 */
#include "UniExamMonitor.h"

#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "forms/AccessibleNames.h"
#include "forms/NamedWidgets.h"
#include "MonitorGridModel.h"
#include "MonitorRefresh.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

constexpr int kRefreshMs = 10000;

// A panel of boxes over the grid, like the login form's.
QFrame *panel(QWidget *parent)
{
    // The frame is in no layout and floats over the grid; the filled background keeps the rows
    // from showing through.
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    frame->hide();
    return frame;
}

QLineEdit *box(const char *objectName, QWidget *parent, bool readOnly = false, bool masked = false)
{
    auto *edit = named<QLineEdit>(QString::fromLatin1(objectName), parent);
    edit->setReadOnly(readOnly);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// The panel's boxes under their captions, its two buttons below them.
void layOut(QFrame *panel, const QList<QPair<QString, QLineEdit *>> &boxes, QPushButton *confirm,
            QPushButton *quit)
{
    auto *form = new QFormLayout(panel);
    for (const auto &[caption, edit] : boxes)
        form->addRow(AccessibleNames::captionFor(caption, edit), edit);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(confirm);
    buttons->addWidget(quit);
    form->addRow(buttons);
    // No outer layout places the panel, so its size and position are set here and do not follow
    // the window.
    panel->resize(360, 220);
    panel->move(320, 200);
}

} // namespace

// Members are initialised in the order the header declares them, so each panel must stay declared
// before the boxes and buttons that take it as parent. MonitorRefresh keeps a reference to the
// module's connection, which therefore has to outlive this form.
TFExamMonitor::TFExamMonitor(int examid, QWidget *parent)
    : QDialog(parent, Qt::Window), ComboBox1(named<QComboBox>(QStringLiteral("ComboBox1"), this)),
      Edit1(box("Edit1", this)),
      BitBtn1(namedButton(QStringLiteral("重新整理"), QStringLiteral("BitBtn1"), this)),
      Label1(named<QLabel>(QStringLiteral("Label1"), this)),
      DBGrid1(named<QTableView>(QStringLiteral("DBGrid1"), this)),
      BitBtn2(namedButton(QStringLiteral("延長考試時間"), QStringLiteral("BitBtn2"), this)),
      BitBtn3(namedButton(QStringLiteral("允許重新登入"), QStringLiteral("BitBtn3"), this)),
      BitBtn4(namedButton(QStringLiteral("離 開"), QStringLiteral("BitBtn4"), this)), PanelDelay(panel(this)),
      EditDelayExamid(box("EditDelayExamid", PanelDelay, true)),
      EditDelayUserid(box("EditDelayUserid", PanelDelay, true)),
      MEditDelayCode(box("MEditDelayCode", PanelDelay, false, true)),
      EditDelayMinutes(box("EditDelayMinutes", PanelDelay)),
      BitBtn5(namedButton(QStringLiteral("確       認"), QStringLiteral("BitBtn5"), PanelDelay)),
      BitBtn6(namedButton(QStringLiteral("離   開"), QStringLiteral("BitBtn6"), PanelDelay)),
      PanelDeleteLog(panel(this)), EditDelExamid(box("EditDelExamid", PanelDeleteLog, true)),
      EditDelUserid(box("EditDelUserid", PanelDeleteLog, true)),
      MEditDelCode(box("MEditDelCode", PanelDeleteLog, false, true)),
      BitBtn7(namedButton(QStringLiteral("刪除登入紀錄"), QStringLiteral("BitBtn7"), PanelDeleteLog)),
      BitBtn8(namedButton(QStringLiteral("離   開"), QStringLiteral("BitBtn8"), PanelDeleteLog)),
      Timer1(new QTimer(this)), m_examid(examid), m_desk(UseCaseContext::current()),
      m_grid(new MonitorGridModel(this)), m_filter(new MonitorFilter(this)),
      m_refresh(new MonitorRefresh(*UseCaseContext::current().module.SQLConnection1, this))
{
    setObjectName(QStringLiteral("FExamMonitor"));
    resize(1000, 700);
    setWindowTitle(QStringLiteral("考場監看"));

    m_filter->setSourceModel(m_grid);
    DBGrid1->setModel(m_filter);
    DBGrid1->setSortingEnabled(true);
    DBGrid1->sortByColumn(MonitorGridModel::Userid, Qt::AscendingOrder);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setAccessibleName(QStringLiteral("考生"));
    DBGrid1->horizontalHeader()->setAccessibleName(QStringLiteral("欄位"));
    DBGrid1->verticalHeader()->setAccessibleName(QStringLiteral("筆次"));
    // The table offers no accessor for its select-all corner button, so it is found among the
    // children.
    for (QAbstractButton *corner : DBGrid1->findChildren<QAbstractButton *>())
        corner->setAccessibleName(QStringLiteral("全選"));
    Edit1->setPlaceholderText(QStringLiteral("學號或姓名"));
    QPalette warning = Label1->palette();
    warning.setColor(QPalette::WindowText, Qt::darkRed);
    Label1->setPalette(warning);
    Label1->setAccessibleName(QStringLiteral("狀態統計"));
    EditDelayMinutes->setText(QStringLiteral("15"));
    // Limits the length only: two characters, so at most 99, but letters are accepted by the box.
    EditDelayMinutes->setMaxLength(2);

    auto *top = new QHBoxLayout;
    top->addWidget(AccessibleNames::captionFor(QStringLiteral("試卷編號"), ComboBox1));
    top->addWidget(ComboBox1, 2);
    top->addWidget(AccessibleNames::captionFor(QStringLiteral("學號/姓名"), Edit1));
    top->addWidget(Edit1, 1);
    top->addWidget(BitBtn1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(BitBtn2);
    bottom->addWidget(BitBtn3);
    bottom->addStretch(1);
    bottom->addWidget(BitBtn4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Label1);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);

    layOut(PanelDelay,
           {{QStringLiteral("試卷編號"), EditDelayExamid},
            {QStringLiteral("學號"), EditDelayUserid},
            {QStringLiteral("試務解碼"), MEditDelayCode},
            {QStringLiteral("延長時間"), EditDelayMinutes}},
           BitBtn5, BitBtn6);
    layOut(PanelDeleteLog,
           {{QStringLiteral("試卷編號"), EditDelExamid},
            {QStringLiteral("學號"), EditDelUserid},
            {QStringLiteral("試務解碼"), MEditDelCode}},
           BitBtn7, BitBtn8);
    AccessibleNames::nameButtonsByCaption(this);
    // Both quit buttons carry the same caption, which would sound alike in a screen reader. These
    // names come after the general naming so that they are the ones that remain.
    BitBtn6->setAccessibleName(QStringLiteral("離開延長考試時間"));
    BitBtn8->setAccessibleName(QStringLiteral("離開刪除登入紀錄"));

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFExamMonitor::ComboBox1Change);
    connect(Edit1, &QLineEdit::textChanged, this, &TFExamMonitor::Edit1Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TFExamMonitor::Timer1Timer);
    connect(BitBtn2, &QPushButton::clicked, this, &TFExamMonitor::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFExamMonitor::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn5, &QPushButton::clicked, this, &TFExamMonitor::BitBtn5Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFExamMonitor::BitBtn7Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFExamMonitor::PanelQuitClick);
    connect(BitBtn8, &QPushButton::clicked, this, &TFExamMonitor::PanelQuitClick);
    connect(m_refresh, &MonitorRefresh::finished, this, &TFExamMonitor::refreshed);
    Timer1->setInterval(kRefreshMs);
    connect(Timer1, &QTimer::timeout, this, &TFExamMonitor::Timer1Timer);
    // Comes last because it fills the picker, starts the first read and starts the timer, which
    // need the models and connections made above.
    FormActivate();
}

// The running read, if any, ends before the form goes.
TFExamMonitor::~TFExamMonitor() = default;

void TFExamMonitor::FormActivate()
{
    const ExamMonitor::Listing listing = ExamMonitor::examsOfToday(UseCaseContext::current());
    if (!listing.ok)
        Label1->setText(listing.failure);
    else if (listing.exams.isEmpty() && !m_examid)
        Label1->setText(QStringLiteral("今日沒有考試"));
    // Kept apart because ComboBox1Change() overwrites m_examid with whatever the picker shows.
    const int wanted = m_examid;
    {
        // Without the blocker, clear() and the first addItem() would each run ComboBox1Change() on
        // a half-filled list, losing the wanted exam and starting a read of another.
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->clear();
        for (const ExamMonitor::ListedExam &exam : listing.exams)
            ComboBox1->addItem(exam.text, exam.examid);
        // The settings form's exam is shown even when the server's today is another day.
        if (wanted && ComboBox1->findData(wanted) < 0)
            ComboBox1->insertItem(0, QStringLiteral("[%1]").arg(wanted), wanted);
        // With 57 wanted but not listed, "[57]" was inserted and is chosen. With 0 wanted the
        // first exam is chosen, or -1 when the list is empty, which makes m_examid 0 and stops
        // reads from starting.
        ComboBox1->setCurrentIndex(wanted ? ComboBox1->findData(wanted) : (ComboBox1->count() ? 0 : -1));
    }
    // Called by hand, since the blocker swallowed the signal.
    ComboBox1Change();
    Timer1->start();
}

// The old rows go at once, before the new read is in. The panels pair the selected row with
// m_examid, so a row left over from the previous exam would be acted on under the wrong one.
void TFExamMonitor::ComboBox1Change()
{
    m_examid = ComboBox1->currentData().toInt();
    m_grid->setRows({});
    m_exam = {};
    m_counts = {};
    showCaption();
    Timer1Timer();
}

void TFExamMonitor::Edit1Change()
{
    m_filter->setText(Edit1->text());
}

// A start refused because a read is running is simply dropped; the next tick asks again.
void TFExamMonitor::Timer1Timer()
{
    if (m_examid > 0)
        m_refresh->start(m_examid);
}

void TFExamMonitor::refreshed(const ExamMonitor::Reading &reading)
{
    // A read of the exam chosen before the last change of the picker is dropped.
    if (reading.ok && reading.exam.examid != m_examid) {
        // The change of exam could not start its own read while the old one ran, so it starts here
        // rather than up to ten seconds later.
        Timer1Timer();
        return;
    }
    // A failed read leaves the last rows and counts on view and changes the label only.
    if (!reading.ok) {
        Label1->setText(QStringLiteral("更新失敗: ") + reading.failure);
        return;
    }
    // Taken before setRows() replaces the rows, so the same candidate can be selected again below
    // even if the sort order has moved them.
    const QString selected = selectedUserid();
    const QVector<ExamMonitor::Row> rows = ExamMonitor::rows(reading);
    m_grid->setRows(rows);
    m_exam = reading.exam;
    m_counts = ExamMonitor::counts(rows);
    // An exam of another day came in by its id alone; now it has its name.
    if (ComboBox1->currentText() == QStringLiteral("[%1]").arg(m_examid))
        ComboBox1->setItemText(ComboBox1->currentIndex(),
                               QStringLiteral("[%1] [%2] [%3] %4")
                                   .arg(m_examid)
                                   .arg(m_exam.coursename, m_exam.examtype,
                                        m_exam.start.toString(QStringLiteral("yyyy/MM/dd HH:mm"))));
    showCaption();
    Label1->setText(QStringLiteral("伺服器時間 ") + reading.serverTime.toString(QStringLiteral("HH:mm:ss")));
    selectUserid(selected);
}

// The exam part appears once a read has filled m_exam, the counts once there are rows; right after
// a change of exam the title is bare. Rows are counted in m_grid, not in the filter, so typing in
// the filter box does not alter the figures.
void TFExamMonitor::showCaption()
{
    QString title = QStringLiteral("考場監看");
    if (m_exam.examid)
        title += QStringLiteral(" | 試卷編號: %1 %2 %3")
                     .arg(m_exam.examid)
                     .arg(m_exam.coursename, m_exam.examtype);
    if (m_grid->rowCount())
        title += QStringLiteral(" | ") + ExamMonitor::countsText(m_counts);
    setWindowTitle(title);
}

// Position n in the list is row n of the table, which selectUserid() relies on.
QStringList TFExamMonitor::shownIds() const
{
    QStringList ids;
    for (int row = 0; row < m_filter->rowCount(); ++row)
        ids << m_filter->index(row, MonitorGridModel::Userid).data().toString();
    return ids;
}

// Reads the id column of the current row, whichever cell was clicked; empty when there is no
// current row.
QString TFExamMonitor::selectedUserid() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() ? m_filter->index(current.row(), MonitorGridModel::Userid).data().toString()
                             : QString();
}

void TFExamMonitor::selectUserid(const QString &userid)
{
    // A candidate who is gone or filtered out gives -1, and nothing is selected for them.
    const int row = int(shownIds().indexOf(userid));
    if (row >= 0)
        DBGrid1->selectRow(row);
}

// The exam and candidate are copied into read-only boxes, and the confirm buttons read those
// boxes. A refresh or another selection while the panel is open therefore does not change whom the
// action applies to.
void TFExamMonitor::openPanel(QFrame *panel, QLineEdit *examBox, QLineEdit *userBox, QLineEdit *codeBox)
{
    const QString userid = selectedUserid();
    if (userid.isEmpty() || !m_examid)
        return;
    if (!m_desk.askProctorPassword())
        return;
    // Closes the other panel too, so that one at most is open.
    PanelQuitClick();
    examBox->setText(QString::number(m_examid));
    userBox->setText(userid);
    // The code has to be typed anew each time, while the minutes keep their last entry, 15 at
    // first.
    codeBox->clear();
    panel->show();
    panel->raise();
    codeBox->setFocus();
}

void TFExamMonitor::BitBtn2Click()
{
    openPanel(PanelDelay, EditDelayExamid, EditDelayUserid, MEditDelayCode);
}

void TFExamMonitor::BitBtn3Click()
{
    openPanel(PanelDeleteLog, EditDelExamid, EditDelUserid, MEditDelCode);
}

// Any step other than Done leaves the panel open with its entries, so they can be corrected and
// sent again.
void TFExamMonitor::BitBtn5Click()
{
    const ExamOfficeDesk::Result result = m_desk.grantExtraTime(
        EditDelayExamid->text(), EditDelayUserid->text(), MEditDelayCode->text(), EditDelayMinutes->text());
    ShowMessageIfAny(result.message);
    if (result.step == ExamOfficeDesk::Done) {
        PanelQuitClick();
        // Shows the new time without waiting for the tick, unless a read is already running; then
        // the change comes with a later one.
        Timer1Timer();
    }
}

// Works like BitBtn5Click() on the other panel's boxes: closed and refreshed on Done, left open
// otherwise.
void TFExamMonitor::BitBtn7Click()
{
    const ExamOfficeDesk::Result result =
        m_desk.deleteEntryRecords(EditDelExamid->text(), EditDelUserid->text(), MEditDelCode->text());
    ShowMessageIfAny(result.message);
    if (result.step == ExamOfficeDesk::Done) {
        PanelQuitClick();
        Timer1Timer();
    }
}

// Only hides the panels; their text stays until openPanel() writes the boxes again.
void TFExamMonitor::PanelQuitClick()
{
    PanelDelay->hide();
    PanelDeleteLog->hide();
}
