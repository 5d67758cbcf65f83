/*
 * Builds the exam analysis dialog in code and runs it: a grid of exams on top, a chart and a text
 * report below, and two panels that cover the lower part for per-student timing and advanced item
 * statistics. Showing the dialog loads the exams into m_exams and the grid. The analysis buttons
 * then take the exam of the current row, ask m_analysis for a result, show its message if there is
 * one, and put the text and chart on the form. The rates held by m_analysis outlive the click that
 * computed them, and later clicks and double-clicks in the report read them again. Two flags,
 * m_anaTflag and m_showFlag, record which report the main box holds, so that a double-click there
 * is read the right way.
 */
#include "UniFanalysis.h"

#include "AnalysisChartView.h"
#include "ClientModuleUnit1.h"
#include "DateTimeText.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalRunner.h"
#include "forms/AccessibleNames.h"
#include "forms/HeaderSorting.h"
#include "forms/WindowStyle.h"
#include "PaperRows.h"
#include "PaperTextBox.h"
#include "UniSHowImg.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

// Where the first cell of a row keeps the index of its exam.
constexpr int kExamIndex = Qt::UserRole;

// Wrapping is off so that a report row stays on one visual line and its columns can be read
// downwards; long rows scroll sideways instead.
PaperTextBox *readOnlyBox(const QString &name, QWidget *parent)
{
    auto *box = new PaperTextBox(parent);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setAccessibleName(name);
    return box;
}

QString flag(int value)
{
    return QString::number(value);
}

} // namespace

// Creates the widgets first and connects them last. The grid, button row, chart and report boxes
// live in the layout, while PanelStudent and PanelAdvanced are plain children of the dialog with
// no layout slot, so their geometry has to be set by hand whenever they are shown.
TFAnalysis::TFAnalysis(QWidget *parent) : QDialog(parent), m_analysis(UseCaseContext::current())
{
    setObjectName(QStringLiteral("FAnalysis"));
    resize(1200, 860);
    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new QTableWidget(0, 11, this);
    DBGrid1->setAccessibleName(QStringLiteral("試卷"));
    // The order of these eleven captions must match the cells list in listExams, and their number
    // the column count given to the table. A new column has to be added in all three places.
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("試卷編號"), QStringLiteral("年度"), QStringLiteral("學期"),
         QStringLiteral("開課序號"), QStringLiteral("科目名稱"), QStringLiteral("考試類型"),
         QStringLiteral("考試開始日期時間"), QStringLiteral("考試時間(分)"), QStringLiteral("考選擇"),
         QStringLiteral("考填充"), QStringLiteral("考問答")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Once the user sorts, a grid row no longer equals an index into m_exams. Code that needs the
    // exam must therefore go through currentExamIndex, not currentRow.
    sortByHeaderClick(DBGrid1);
    DBGrid1->setMaximumHeight(200);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->setStyleSheet(QStringLiteral(
        "QTableWidget { background: #ffffe1; alternate-background-color: #e3e3e3; }"
        "QTableWidget:focus::item:selected { background: white; color: red; font-weight: bold; }"));
    layout->addWidget(DBGrid1);

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("答對率分析*"), this);
    Button1->setToolTip(QStringLiteral("按右鍵有更多使用功能"));
    PopupMenu1 = new QMenu(Button1);
    N1 = PopupMenu1->addAction(QStringLiteral("答題時間檢視"));
    N2 = PopupMenu1->addAction(QStringLiteral("每位學生答題時間"));
    Button2 = new QPushButton(QStringLiteral("答對率排序"), this);
    // Stays hidden until Button1Click has been used, since sorting the rates only makes sense
    // after an analysis has been asked for.
    Button2->hide();
    Button3 = new QPushButton(QStringLiteral("成績分布*"), this);
    Button3->setToolTip(QStringLiteral("按右鍵有更多使用功能"));
    PopupMenu2 = new QMenu(Button3);
    N3 = PopupMenu2->addAction(QStringLiteral("總分查詢"));
    Button4 = new QPushButton(QStringLiteral("成績排序"), this);
    Button6 = new QPushButton(QStringLiteral("進階試題分析"), this);
    Button5 = new QPushButton(QStringLiteral("離 開"), this);
    for (QPushButton *button : {Button1, Button2, Button3, Button4, Button6})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(Button5);
    layout->addLayout(buttons);
    // The init captures copy the two pointers, because the structured bindings end with each pass
    // of the loop while the lambda lives on. The signal reports the click in the button's own
    // coordinates, so it is mapped to the screen before the menu opens there.
    for (auto [button, menu] : {std::pair{Button1, PopupMenu1}, {Button3, PopupMenu2}}) {
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this,
                [button = button, menu = menu](const QPoint &at) { menu->exec(button->mapToGlobal(at)); });
    }

    Chart1 = new AnalysisChartView(QStringLiteral("試題答題分布分析"), this);
    Chart1->setAccessibleName(QStringLiteral("試題答題分布分析"));
    Chart1->setMinimumHeight(300);
    Chart1->setHint(
        QStringLiteral("請先在上方選一份試卷，再按「答對率分析*」或「成績分布*」(右鍵有更多功能)"));
    layout->addWidget(Chart1, 3);
    auto *lower = new QHBoxLayout;
    Memo1 = readOnlyBox(QStringLiteral("分析報告"), this);
    lower->addWidget(Memo1, 3);
    PanelItem = new QFrame(this);
    PanelItem->setFrameStyle(QFrame::Box);
    auto *item = new QVBoxLayout(PanelItem);
    Memo2 = readOnlyBox(QStringLiteral("試題內容"), PanelItem);
    Button7 = new QPushButton(QStringLiteral("關        閉"), PanelItem);
    item->addWidget(Memo2);
    item->addWidget(Button7);
    // A hidden widget takes no room in the layout, so Memo1 has the full width until the item
    // panel appears; then they share it 3 to 1.
    PanelItem->hide();
    lower->addWidget(PanelItem, 1);
    layout->addLayout(lower, 2);

    PanelStudent = new QFrame(this);
    PanelStudent->setFrameStyle(QFrame::Box);
    // The panel lies over the chart and report, and a plain child widget does not paint its own
    // background by default. Without this the widgets underneath would show through the gaps.
    PanelStudent->setAutoFillBackground(true);
    auto *student = new QHBoxLayout(PanelStudent);
    auto *studentList = new QVBoxLayout;
    ListBox1 = new QListWidget(PanelStudent);
    ListBox1->setAccessibleName(QStringLiteral("修課學生"));
    Button8 = new QPushButton(QStringLiteral("查詢"), PanelStudent);
    Button9 = new QPushButton(QStringLiteral("分析資料"), PanelStudent);
    Button10 = new QPushButton(QStringLiteral("關  閉"), PanelStudent);
    studentList->addWidget(ListBox1);
    for (QPushButton *button : {Button8, Button9, Button10})
        studentList->addWidget(button);
    student->addLayout(studentList, 1);
    Memo3 = readOnlyBox(QStringLiteral("學生答題時間"), PanelStudent);
    Memo4 = readOnlyBox(QStringLiteral("學生試題內容"), PanelStudent);
    student->addWidget(Memo3, 4);
    student->addWidget(Memo4, 2);
    PanelStudent->hide();

    PanelAdvanced = new QFrame(this);
    PanelAdvanced->setFrameStyle(QFrame::Box);
    PanelAdvanced->setAutoFillBackground(true);
    auto *advanced = new QVBoxLayout(PanelAdvanced);
    Chart2 = new AnalysisChartView(QStringLiteral("鑑別度"), PanelAdvanced);
    Chart2->setAccessibleName(QStringLiteral("進階試題分析圖"));
    Chart2->setMinimumHeight(280);
    Memo5 = readOnlyBox(QStringLiteral("進階試題分析"), PanelAdvanced);
    Button11 = new QPushButton(QStringLiteral("存成CSV檔"), PanelAdvanced);
    Button12 = new QPushButton(QStringLiteral("圖表存成PNG"), PanelAdvanced);
    Button13 = new QPushButton(QStringLiteral("關  閉"), PanelAdvanced);
    advanced->addWidget(Chart2, 2);
    advanced->addWidget(Memo5, 2);
    auto *advancedButtons = new QHBoxLayout;
    for (QPushButton *button : {Button11, Button12})
        advancedButtons->addWidget(button);
    advancedButtons->addStretch();
    advancedButtons->addWidget(Button13);
    advanced->addLayout(advancedButtons);
    PanelAdvanced->hide();

    DBGrid1->horizontalHeader()->setAccessibleName(QStringLiteral("試卷欄位"));
    DBGrid1->verticalHeader()->setAccessibleName(QStringLiteral("試卷列號"));
    // The table offers no accessor for the select-all button in its corner, so it is found as a
    // child button and named here.
    for (QAbstractButton *corner : DBGrid1->findChildren<QAbstractButton *>())
        corner->setAccessibleName(QStringLiteral("試卷全選"));
    // The panels that cover the form keep this form's names apart from its own buttons'.
    Button10->setAccessibleName(QStringLiteral("關閉學生答題時間"));
    Button13->setAccessibleName(QStringLiteral("關閉進階試題分析"));
    Button7->setAccessibleName(QStringLiteral("關閉試題內容"));
    AccessibleNames::nameButtonsByCaption(this);

    connect(Button1, &QPushButton::clicked, this, &TFAnalysis::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFAnalysis::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFAnalysis::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFAnalysis::Button4Click);
    connect(Button6, &QPushButton::clicked, this, &TFAnalysis::Button6Click);
    connect(Button5, &QPushButton::clicked, this, &QDialog::accept);
    connect(N1, &QAction::triggered, this, &TFAnalysis::N1Click);
    connect(N2, &QAction::triggered, this, &TFAnalysis::N2Click);
    connect(N3, &QAction::triggered, this, &TFAnalysis::N3Click);
    connect(Memo1, &PaperTextBox::doubleClicked, this, &TFAnalysis::Memo1DblClick);
    connect(Memo2, &PaperTextBox::doubleClicked, this, &TFAnalysis::Memo2DblClick);
    connect(Memo3, &PaperTextBox::doubleClicked, this, &TFAnalysis::Memo3DblClick);
    connect(Memo4, &PaperTextBox::doubleClicked, this, &TFAnalysis::Memo4DblClick);
    connect(Button7, &QPushButton::clicked, PanelItem, &QWidget::hide);
    // Moving through the list loads the student at once; the lambda drops the row argument because
    // ListBox1Click reads the current row itself. Button8 runs the same handler, which lets the
    // user reload the student already selected.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(Button8, &QPushButton::clicked, this, &TFAnalysis::ListBox1Click);
    connect(Button9, &QPushButton::clicked, this, &TFAnalysis::Button9Click);
    connect(Button10, &QPushButton::clicked, PanelStudent, &QWidget::hide);
    connect(Button11, &QPushButton::clicked, this, &TFAnalysis::Button11Click);
    connect(Button12, &QPushButton::clicked, this, &TFAnalysis::Button12Click);
    connect(Button13, &QPushButton::clicked, PanelAdvanced, &QWidget::hide);
    // Refilling the grid moves the current cell several times. m_listing mutes those changes, and
    // listExams calls gridRowChanged once itself when the rows are complete.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_listing)
            gridRowChanged();
    });
    // An empty string means the user cancelled, and callers then write nothing. The default suffix
    // is added when the typed name has none, so "result" becomes "result.csv" for a CSV export.
    chooseSaveFile = [this](const QString &filter, const QString &suffix) {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(filter);
        dialog.setDefaultSuffix(suffix);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
}

// Places the covering panels 240 pixels below the top edge, under the exam grid, which is capped
// at 200. At the initial 1200 by 860 a panel is 1184 wide and 612 high. The exams are then
// reloaded, so showing the dialog again goes back to the first exam.
void TFAnalysis::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    for (QFrame *panel : {PanelStudent, PanelAdvanced})
        panel->setGeometry(rect().adjusted(8, 240, -8, -8));
    FormActivate();
}

// This shorter title stands only while the exams load, including any message about it; listExams
// ends in gridRowChanged, which replaces it with the one that has the counts.
void TFAnalysis::FormActivate()
{
    const TCM1 &module = *CM1;
    setWindowTitle(QStringLiteral("試題分析頁面 |  使用者: ") + module.UserName +
                   QStringLiteral(" |   職號: ") + module.UserID);
    listExams(0);
}

// Reloads the exams and rebuilds the grid. Exam r is written to row r, so callers pass the exam's
// index from currentExamIndex to get the same place selected again, not the grid row it had under
// an earlier sort. Pointers obtained from currentExam are invalid after this call.
void TFAnalysis::listExams(int row)
{
    const ExamAnalysis::Exams exams = m_analysis.exams();
    ShowMessageIfAny(exams.message);
    m_exams = exams.exams;
    m_listing = true;
    // Going through zero rows deletes the old items and drops the current cell before the new rows
    // are made.
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(int(m_exams.size()));
    for (int r = 0; r < m_exams.size(); ++r) {
        const ExamAnalysis::Exam &exam = m_exams.at(r);
        const QStringList cells{QString::number(exam.examid),
                                QString::number(exam.year),
                                QString::number(exam.semester),
                                exam.courseId,
                                exam.course.trimmed(),
                                exam.type.trimmed(),
                                dateTimeText(exam.date),
                                QString::number(exam.minutes),
                                flag(exam.choice),
                                flag(exam.fill),
                                flag(exam.essay)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *cell = new SortableItem(cells.at(c));
            if (c == 0) {
                cell->setBackground(Qt::yellow);
                cell->setData(kExamIndex, r); // the exam of the row, wherever a sort puts it
            }
            DBGrid1->setItem(r, c, cell);
        }
    }
    m_listing = false;
    // The list may have shrunk since the row was noted: with 3 exams, row 5 becomes 2, and -1
    // becomes 0. The empty check must stay, because std::clamp is undefined when the upper bound,
    // here -1, is below the lower one.
    if (!m_exams.isEmpty())
        DBGrid1->setCurrentCell(std::clamp(row, 0, int(m_exams.size()) - 1), 0);
    // Needed even for an empty list, where it sets the title to 0 exams at position 0. It also
    // closes the item panel, so a reload never leaves an old item's text open.
    gridRowChanged();
}

// The arg calls bind to the last literal only, so a percent sign in the user's name or number is
// not taken for a placeholder. The position is one-based: grid row 0 shows as 1, and no current
// row (-1) shows as 0.
void TFAnalysis::gridRowChanged()
{
    const TCM1 &module = *CM1;
    setWindowTitle(QStringLiteral("試題分析頁面 |  使用者: ") + module.UserName +
                   QStringLiteral(" |   職號: ") + module.UserID +
                   QStringLiteral("  試卷數: %1  筆 / 目前在 : %2 筆")
                       .arg(m_exams.size())
                       .arg(DBGrid1->currentRow() + 1));
    PanelItem->hide();
}

// Reads the index stored in the row's first cell, which travels with the row when the grid is
// sorted. Without a current row there is no cell, and the result is -1.
int TFAnalysis::currentExamIndex() const
{
    const QTableWidgetItem *cell = DBGrid1->item(DBGrid1->currentRow(), 0);
    return cell ? cell->data(kExamIndex).toInt() : -1;
}

// Returns a pointer into m_exams, or null when no row is selected. It holds only until listExams
// replaces the vector; a handler that reloads the list should copy the exam first.
const ExamAnalysis::Exam *TFAnalysis::currentExam() const
{
    const int index = currentExamIndex();
    return index >= 0 && index < m_exams.size() ? &m_exams.at(index) : nullptr;
}

// Runs the correct-rate analysis for the current exam. It works on a copy because listExams
// replaces m_exams, and keeps the exam's index to select it again. Both flags are cleared, so a
// double-click in the new report draws the item's chart without opening its text. The list is
// reloaded whether or not the analysis succeeded.
void TFAnalysis::Button1Click()
{
    const ExamAnalysis::Exam *exam = currentExam();
    if (!exam)
        return;
    const ExamAnalysis::Exam chosen = *exam;
    const int row = currentExamIndex();
    // The dialog stays on top until the matching call at the end, after the messages. A return
    // added in between would leave it on top of other windows.
    WindowStyle::setStayOnTop(this, true);
    m_anaTflag = false;
    m_showFlag = false;
    PanelItem->hide();
    Memo1->clear();
    Chart1->clear();
    Button2->show();
    const ExamAnalysis::Analysis analysis = m_analysis.correctRates(chosen);
    if (analysis.step == ExamAnalysis::Done) {
        Chart1->showChart(analysis.rates.chart);
        Memo1->setPlainText(analysis.rates.report);
        Memo1->selectFirst(QStringLiteral("總分析題數"));
        ShowMessage(analysis.rates.verdict);
    } else {
        ShowMessageIfAny(analysis.message);
    }
    listExams(row);
    WindowStyle::setStayOnTop(this, false);
}

// Replaces only the report text; the chart stays as it was. If sorting does not reach Done, the
// report already shown is kept.
void TFAnalysis::Button2Click()
{
    const ExamAnalysis::Exam *exam = currentExam();
    if (!exam)
        return;
    const ExamAnalysis::Text sorted = m_analysis.sortedRates(*exam);
    ShowMessageIfAny(sorted.message);
    if (sorted.step != ExamAnalysis::Done)
        return;
    Memo1->setPlainText(sorted.text);
    Memo1->selectFirst(QStringLiteral("選擇題共有"));
}

// Turns the selected text and caret line of the report into an item id and charts that item.
// m_anaTflag tells selectedId whether the box holds the answer-time report. An empty id comes with
// a message for the user, and the chart is cleared only when that message begins with
// "DoubleClicks". If the rates give no chart for the id, nothing changes.
void TFAnalysis::Memo1DblClick()
{
    QString message;
    const QString id =
        ItemAnalysis::selectedId(Memo1->selectedText(), Memo1->caretLine(), m_anaTflag, &message);
    if (id.isEmpty()) {
        if (message.startsWith(QStringLiteral("DoubleClicks")))
            Chart1->clear();
        ShowMessage(message);
        return;
    }
    AnalysisChart chart;
    if (!ItemAnalysis::itemChart(m_analysis.rates(), id, &chart))
        return;
    Chart1->showChart(chart);
    if (m_showFlag) {
        const ExamAnalysis::Text item = m_analysis.itemText(id, false);
        ShowMessageIfAny(item.message);
        Memo2->setPlainText(item.text);
        PanelItem->show();
    }
}

// Shows answer times from the rates m_analysis already holds, without looking at the grid's
// current row. The flags are set only after both checks pass, so a refused click leaves the
// present report and its double-click behaviour alone. From here on a double-click in the report
// also opens the item's text, until Button1Click clears the flags.
void TFAnalysis::N1Click()
{
    if (!m_analysis.analysed()) {
        ShowMessage(QStringLiteral("請先進行答題分析"));
        return;
    }
    if (!m_analysis.rates().hasViews) {
        ShowMessage(QStringLiteral("沒有資料可分析!"));
        return;
    }
    m_anaTflag = true;
    m_showFlag = true;
    const ItemAnalysis::TimeView view = ItemAnalysis::answerTimes(m_analysis.rates());
    Memo1->setPlainText(view.report);
    Chart1->showChart(view.chart);
}

void TFAnalysis::N2Click()
{
    const ExamAnalysis::Exam *exam = currentExam();
    if (!exam)
        return;
    const ExamAnalysis::Students students = m_analysis.enrolment(*exam);
    ShowMessageIfAny(students.message);
    if (students.step != ExamAnalysis::Done)
        return;
    // Clearing and refilling would otherwise emit currentRowChanged and load a student in the
    // middle of the rebuild.
    ListBox1->blockSignals(true);
    ListBox1->clear();
    ListBox1->addItems(students.rows);
    ListBox1->blockSignals(false);
    Memo3->clear();
    Memo4->clear();
    // The dialog may have been resized since it was shown, so the geometry is worked out again.
    // PanelAdvanced was created later and would lie above this panel, hence the raise.
    PanelStudent->setGeometry(rect().adjusted(8, 240, -8, -8));
    PanelStudent->show();
    PanelStudent->raise();
}

// Row 0 is not treated as a student, and -1 means nothing is selected; both are ignored. The text
// of any other row is passed on as the user id.
void TFAnalysis::ListBox1Click()
{
    if (ListBox1->currentRow() > 0)
        showStudent(ListBox1->currentItem()->text());
}

// The report box is overwritten even after a failure, so the previous student's times do not stay
// on screen under the new selection.
void TFAnalysis::showStudent(const QString &userid)
{
    const ExamAnalysis::Exam *exam = currentExam();
    if (!exam)
        return;
    QString failure;
    const StudentTiming::Result result = m_analysis.student(*exam, userid, &failure);
    ShowMessageIfAny(failure);
    Memo3->setPlainText(result.report);
    Memo3->selectFirst(QStringLiteral("姓名"));
}

// Starts at row 1 for the same reason as ListBox1Click: a list of 31 rows yields 30 ids.
void TFAnalysis::Button9Click()
{
    const ExamAnalysis::Exam *exam = currentExam();
    if (!exam)
        return;
    QStringList userids;
    for (int r = 1; r < ListBox1->count(); ++r)
        userids << ListBox1->item(r)->text();
    Memo3->setPlainText(m_analysis.allStudents(*exam, userids).text);
}

// Accepts only a selection that is a whole number once trimmed: " 1024 " looks up "1024", while a
// word, an empty selection or a number too large for 64 bits does nothing. The parsed value is
// just a test; the lookup gets the text.
void TFAnalysis::showItemIn(PaperTextBox *box, const QString &selection)
{
    bool ok = false;
    selection.trimmed().toLongLong(&ok);
    if (!ok)
        return;
    const ExamAnalysis::Text item = m_analysis.itemText(selection.trimmed(), true);
    ShowMessageIfAny(item.message);
    box->setPlainText(item.text);
}

void TFAnalysis::Memo3DblClick()
{
    showItemIn(Memo4, Memo3->selectedText());
}

void TFAnalysis::Memo4DblClick()
{
    PaperRows rows(UseCaseContext::current());
    if (!rows.showPicture(Memo4->selectedText()))
        return;
    // Gives up the on-top state first, so that this dialog cannot cover the picture viewer while
    // it runs modally.
    WindowStyle::setStayOnTop(this, false);
    TFShowImg viewer;
    ShowModal(viewer);
}

void TFAnalysis::Memo2DblClick()
{
    showItemIn(Memo2, Memo3->selectedText());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        PanelItem->move(screen->geometry().right() - 100 - PanelItem->width(), PanelItem->y());
}

// Shared by the three score buttons and menu entries, which differ only in the kind they pass. As
// in Button1Click, the exam is copied and its index kept for the reload at the end. The result is
// used only when the step is Done; otherwise the old report and chart remain.
void TFAnalysis::showDistribution(ScoreDistribution::Kind kind)
{
    const ExamAnalysis::Exam *exam = currentExam();
    if (!exam)
        return;
    const ExamAnalysis::Exam chosen = *exam;
    const int row = currentExamIndex();
    ScoreDistribution::Result result;
    const Outcome<ExamAnalysis::Step> outcome = m_analysis.distribution(kind, chosen, &result);
    if (outcome.step == ExamAnalysis::Done) {
        Memo1->setPlainText(result.report);
        Chart1->showChart(result.chart);
        Memo1->selectFirst(QStringLiteral("學號"));
    } else {
        ShowMessageIfAny(outcome.message);
    }
    listExams(row);
}

void TFAnalysis::Button3Click()
{
    showDistribution(ScoreDistribution::ChoiceById);
}

void TFAnalysis::Button4Click()
{
    showDistribution(ScoreDistribution::ChoiceByScore);
}

void TFAnalysis::N3Click()
{
    showDistribution(ScoreDistribution::Total);
}

void TFAnalysis::Button6Click()
{
    const ExamAnalysis::Exam *exam = currentExam();
    if (!exam)
        return;
    const ExamAnalysis::Statistics statistics = m_analysis.statistics(*exam);
    ShowMessageIfAny(statistics.message);
    if (statistics.step != ExamAnalysis::Done)
        return;
    // Kept as a member because Button11Click exports its table later. It is assigned only after
    // success, so a failed run leaves the earlier result and panel contents in step with each
    // other.
    m_statistics = statistics.result;
    Memo5->setPlainText(m_statistics.text);
    Chart2->showChart(m_statistics.chart);
    PanelAdvanced->setGeometry(rect().adjusted(8, 240, -8, -8));
    PanelAdvanced->show();
    PanelAdvanced->raise();
}

// Writes the table of the last successful Button6Click, not the text in Memo5. The button sits on
// PanelAdvanced, which is shown only after m_statistics has been filled.
void TFAnalysis::Button11Click()
{
    const QString path = chooseSaveFile(QStringLiteral("CSV files (*.csv *.CSV)"), QStringLiteral("csv"));
    if (!path.isEmpty())
        ShowMessageIfAny(ExamAnalysis::saveFile(path, ItemStatistics::csv(m_statistics.table)));
}

void TFAnalysis::Button12Click()
{
    const QString path = chooseSaveFile(QStringLiteral("PNG files (*.png)"), QStringLiteral("png"));
    // The order of the conditions matters: a cancelled dialog gives an empty path, so savePng is
    // not called and no failure is reported.
    if (!path.isEmpty() && !Chart2->savePng(path))
        ShowMessage(QStringLiteral("檔案無法寫入: ") + path);
}
