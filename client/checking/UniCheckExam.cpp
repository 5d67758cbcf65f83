/*
 * Builds and drives one dialog that serves two uses, chosen by the user's role: a student's timed
 * review of a paper and a teacher's grading. Choosing an exam, and for a teacher a student, loads
 * the paper through the review, grading and row objects, and one of three views shows its choice,
 * fill-in or essay part. The combo boxes share their indexes with m_exams and m_students, so a box
 * and its list must be refilled together. Handlers often call each other directly, because setting
 * a box from code does not run its handler. Every way out goes through done(), which closes the
 * shared datasets.
 */
#include "UniCheckExam.h"

#include "ClientModuleUnit1.h"
#include "DateTimeText.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalRunner.h"
#include "forms/AccessibleNames.h"
#include "forms/HeaderSorting.h"
#include "forms/WindowStyle.h"
#include "HandInScoring.h"
#include "PaperKeys.h"
#include "PaperTextBox.h"
#include "text/NumberText.h"
#include "text/Trim.h"
#include "UniSHowImg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

QLineEdit *readOnlyEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

QString two(double value)
{
    return NumberText::twoDecimals(value);
}

// The header takes row 0, so row n of a list is blank n and its value is rows[n - 1].
// FillListClick, Button7Click and AllTopicScoreChk all count on this offset.
void fillList(QListWidget *list, const QString &header, const QStringList &rows)
{
    list->clear();
    list->addItem(header);
    list->addItems(rows);
}

} // namespace

// Builds every panel for both roles and connects the signals; no exam data is read here. What
// depends on the role is set when the window first shows, in FormActivate.
TFCheckExam::TFCheckExam(QWidget *parent)
    : QDialog(parent, Qt::Window), m_review(UseCaseContext::current()), m_grading(UseCaseContext::current()),
      m_totals(UseCaseContext::current()), m_rows(UseCaseContext::current())
{
    setObjectName(QStringLiteral("FCheckExam"));
    setWindowTitle(QStringLiteral("試題核對頁面"));
    resize(1024, 740);
    auto *layout = new QVBoxLayout(this);

    PanelStudent = new QFrame(this);
    auto *student = new QHBoxLayout(PanelStudent);
    ComboBox2 = new QComboBox(PanelStudent);
    ComboBox3 = new QComboBox(PanelStudent);
    ComboBox4 = new QComboBox(PanelStudent);
    Button1 = new QPushButton(QStringLiteral("查詢"), PanelStudent);
    ComboBox1 = new QComboBox(PanelStudent);
    ComboBox1->setMinimumWidth(240);
    LabelCountdown = new QLabel(PanelStudent);
    // The first entry names std::pair to fix the type of the whole list; the others are braces
    // converted to it. The captions stay plain UTF-8 literals until fromUtf8 turns them into text.
    for (auto [text, box] : {std::pair{"學年度", ComboBox2}, {"學期", ComboBox3}, {"學號", ComboBox4}}) {
        student->addWidget(AccessibleNames::captionFor(QString::fromUtf8(text), box));
        student->addWidget(box);
    }
    student->addWidget(Button1);
    student->addWidget(AccessibleNames::captionFor(QStringLiteral("考試科目"), ComboBox1));
    student->addWidget(ComboBox1);
    student->addWidget(LabelCountdown);
    student->addStretch();
    layout->addWidget(PanelStudent);

    // Two rows: the choice of exam and student, then grading's own commands; in one row they
    // are wider than the screen.
    PanelTeacher = new QFrame(this);
    auto *teacherRows = new QVBoxLayout(PanelTeacher);
    teacherRows->setContentsMargins(0, 0, 0, 0);
    auto *teacher = new QHBoxLayout;
    auto *grading = new QHBoxLayout;
    teacherRows->addLayout(teacher);
    teacherRows->addLayout(grading);
    ComboBox5 = new QComboBox(PanelTeacher);
    ComboBox6 = new QComboBox(PanelTeacher);
    Button5 = new QPushButton(QStringLiteral("查詢"), PanelTeacher);
    ComboBox8 = new QComboBox(PanelTeacher);
    ComboBox8->setMinimumWidth(220);
    ComboBox7 = new QComboBox(PanelTeacher);
    ComboBox7->setMaxVisibleItems(6);
    ComboBox7->setMinimumWidth(160);
    LabelProgress = new QLabel(QStringLiteral("批閱進度: "), PanelTeacher);
    Button13 = new QPushButton(QStringLiteral("⇩選擇題下一位"), PanelTeacher);
    Button14 = new QPushButton(QStringLiteral("⇧選擇題上一位"), PanelTeacher);
    Button15 = new QPushButton(QStringLiteral("組題試題批閱"), PanelTeacher);
    Button16 = new QPushButton(QStringLiteral("結束組題批閱"), PanelTeacher);
    for (auto [text, box] : {std::pair{"學年", ComboBox5}, {"學期", ComboBox6}}) {
        teacher->addWidget(AccessibleNames::captionFor(QString::fromUtf8(text), box));
        teacher->addWidget(box);
    }
    teacher->addWidget(Button5);
    teacher->addWidget(AccessibleNames::captionFor(QStringLiteral("考試科目"), ComboBox8));
    teacher->addWidget(ComboBox8);
    teacher->addWidget(AccessibleNames::captionFor(QStringLiteral("學號(姓名)"), ComboBox7));
    teacher->addWidget(ComboBox7);
    teacher->addStretch();
    // The casts give the braced list one element type; a label and buttons together would not
    // compile without them.
    for (QWidget *widget : {static_cast<QWidget *>(LabelProgress), static_cast<QWidget *>(Button13),
                            static_cast<QWidget *>(Button14), static_cast<QWidget *>(Button15),
                            static_cast<QWidget *>(Button16)})
        grading->addWidget(widget);
    grading->addStretch();
    layout->addWidget(PanelTeacher);

    PanelScores = new QFrame(this);
    PanelScores->setFrameStyle(QFrame::Box);
    auto *scores = new QHBoxLayout(PanelScores);
    scores->addWidget(new QLabel(QStringLiteral("各項成績初核(參考用)"), PanelScores));
    EditChoice = readOnlyEdit(PanelScores);
    EditFill = readOnlyEdit(PanelScores);
    EditEssay = readOnlyEdit(PanelScores);
    EditTotal = readOnlyEdit(PanelScores);
    Button6 = new QPushButton(QStringLiteral("選擇題"), PanelScores);
    Button3 = new QPushButton(QStringLiteral("填充題"), PanelScores);
    Button4 = new QPushButton(QStringLiteral("問答題"), PanelScores);
    for (auto [button, edit] : {std::pair{Button6, EditChoice}, {Button3, EditFill}, {Button4, EditEssay}}) {
        edit->setAccessibleName(button->text() + QStringLiteral("成績"));
        scores->addWidget(button);
        scores->addWidget(edit);
    }
    scores->addWidget(AccessibleNames::captionFor(QStringLiteral("合計"), EditTotal));
    scores->addWidget(EditTotal);
    Button8 = new QPushButton(QStringLiteral("*成績輸出"), PanelScores);
    Button8->setToolTip(QStringLiteral("按右鍵有更多功能可次使用"));
    PopupMenu2 = new QMenu(Button8);
    N1 = PopupMenu2->addAction(QStringLiteral("紙筆考試答案查詢"));
    N2 = PopupMenu2->addAction(QStringLiteral("手工輸入成績"));
    // With this policy Qt draws no menu itself but sends the signal below. popup() expects screen
    // coordinates, hence the mapping.
    Button8->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Button8, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(Button8->mapToGlobal(at)); });
    scores->addWidget(Button8);
    layout->addWidget(PanelScores);

    PanelChoice = new QFrame(this);
    auto *choice = new QGridLayout(PanelChoice);
    DBGrid1 = new QTableWidget(0, 5, PanelChoice);
    DBGrid1->setAccessibleName(QStringLiteral("選擇題"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("試題編號"), QStringLiteral("標準答案"),
                                        QStringLiteral("考生答案"), QStringLiteral("結果"),
                                        QStringLiteral("考試日期")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sorting moves rows about, so a row number on the screen is no index into m_choiceRows;
    // choiceRow() translates it.
    sortByHeaderClick(DBGrid1);
    // Odd rows on the light 3-D grey, even rows on the tool-tip yellow; the focused cell yellow.
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->setStyleSheet(QStringLiteral(
        "QTableWidget { background: #ffffe1; alternate-background-color: #e3e3e3; }"
        "QTableWidget:focus::item:selected { background: yellow; color: red; font-weight: bold; }"));
    auto *navigator = new QHBoxLayout;
    NavFirst = new QPushButton(QStringLiteral("|<"), PanelChoice);
    NavPrior = new QPushButton(QStringLiteral("<"), PanelChoice);
    NavNext = new QPushButton(QStringLiteral(">"), PanelChoice);
    NavLast = new QPushButton(QStringLiteral(">|"), PanelChoice);
    const char *navNames[] = {"第一筆", "上一筆", "下一筆", "最後一筆"};
    int n = 0;
    for (QPushButton *button : {NavFirst, NavPrior, NavNext, NavLast}) {
        button->setAccessibleName(QString::fromUtf8(navNames[n++]));
        navigator->addWidget(button);
    }
    LabelPosition = new QLabel(PanelChoice);
    navigator->addWidget(LabelPosition);
    navigator->addStretch();
    Memo1 = new PaperTextBox(PanelChoice);
    Memo1->setAccessibleName(QStringLiteral("試題內容"));
    Memo1->setReadOnly(true);
    Memo1->setToolTip(QStringLiteral("Double Clicks 圖片編號即可顯示圖片"));
    // The box's own menu would offer Copy: this one offers nothing.
    PopupMenu1 = new QMenu(Memo1);
    N3 = PopupMenu1->addAction(QStringLiteral("不能Copy試題"));
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
    choice->addWidget(DBGrid1, 0, 0);
    choice->addLayout(navigator, 1, 0);
    choice->addWidget(Memo1, 0, 1, 2, 1);
    layout->addWidget(PanelChoice, 1);

    PanelFill = new QFrame(this);
    auto *fill = new QGridLayout(PanelFill);
    ListBox1 = new QListWidget(PanelFill);
    ListBox2 = new QListWidget(PanelFill);
    ListBox3 = new QListWidget(PanelFill);
    ListBox4 = new QListWidget(PanelFill);
    const char *listNames[] = {"考生回答", "標準答案", "初核", "得分"};
    n = 0;
    // The signal comes for keyboard moves as well as clicks. The lambda passes the list along
    // because FillListClick treats the lists differently, though they share one row. n is both the
    // name's index and the grid column.
    for (QListWidget *list : {ListBox1, ListBox2, ListBox3, ListBox4}) {
        list->setAccessibleName(QString::fromUtf8(listNames[n]));
        fill->addWidget(list, 0, n++);
        connect(list, &QListWidget::currentRowChanged, this,
                [this, list](int row) { FillListClick(list, row); });
    }
    Memo2 = new PaperTextBox(PanelFill);
    Memo2->setAccessibleName(QStringLiteral("填充題題目"));
    Memo2->setReadOnly(true);
    fill->addWidget(Memo2, 1, 0, 1, 4);
    auto *fillTools = new QHBoxLayout;
    Edit1 = new QLineEdit(PanelFill);
    Button7 = new QPushButton(QStringLiteral("修 正"), PanelFill);
    Button12 = new QPushButton(QStringLiteral("分數上傳"), PanelFill);
    Button12->hide();
    Button17 = new QPushButton(QStringLiteral("⇩下一位"), PanelFill);
    Button18 = new QPushButton(QStringLiteral("⇧上一位"), PanelFill);
    fillTools->addWidget(AccessibleNames::captionFor(QStringLiteral("核分"), Edit1));
    for (QWidget *widget :
         {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Button7), static_cast<QWidget *>(Button12),
          static_cast<QWidget *>(Button17), static_cast<QWidget *>(Button18)})
        fillTools->addWidget(widget);
    fillTools->addStretch();
    fill->addLayout(fillTools, 2, 0, 1, 4);
    layout->addWidget(PanelFill, 1);

    PanelEssay = new QFrame(this);
    auto *essay = new QGridLayout(PanelEssay);
    MemoQuestion = new PaperTextBox(PanelEssay);
    MemoQuestion->setAccessibleName(QStringLiteral("問答題題目"));
    MemoQuestion->setReadOnly(true);
    EditIdseq = readOnlyEdit(PanelEssay);
    EditAnsScore = readOnlyEdit(PanelEssay);
    EditQScore = new QLineEdit(PanelEssay);
    Button9 = new QPushButton(QStringLiteral("<<上一題"), PanelEssay);
    Button10 = new QPushButton(QStringLiteral("下一題>>"), PanelEssay);
    Button11 = new QPushButton(QStringLiteral("給分更新"), PanelEssay);
    Button19 = new QPushButton(QStringLiteral("⇩下一位"), PanelEssay);
    Button20 = new QPushButton(QStringLiteral("⇧上一位"), PanelEssay);
    MemoAnswer = new QPlainTextEdit(PanelEssay);
    MemoAnswer->setAccessibleName(QStringLiteral("考生回答"));
    LabelEssayPosition = new QLabel(PanelEssay);
    LabelEssayScores = new QLabel(PanelEssay);
    essay->addWidget(MemoQuestion, 0, 0, 1, 8);
    auto *essayTools = new QHBoxLayout;
    for (auto [text, edit] : {std::pair{"題號", EditIdseq}, {"配分", EditAnsScore}, {"給分", EditQScore}}) {
        essayTools->addWidget(AccessibleNames::captionFor(QString::fromUtf8(text), edit));
        essayTools->addWidget(edit);
    }
    for (QWidget *widget : {static_cast<QWidget *>(Button9), static_cast<QWidget *>(Button10),
                            static_cast<QWidget *>(Button11), static_cast<QWidget *>(Button19),
                            static_cast<QWidget *>(Button20), static_cast<QWidget *>(LabelEssayPosition)})
        essayTools->addWidget(widget);
    essay->addLayout(essayTools, 1, 0, 1, 8);
    essay->addWidget(MemoAnswer, 2, 0, 1, 8);
    essay->addWidget(LabelEssayScores, 3, 0, 1, 8);
    layout->addWidget(PanelEssay, 1);

    PanelBottom = new QFrame(this);
    auto *bottom = new QHBoxLayout(PanelBottom);
    Button21 = new QPushButton(QStringLiteral("選擇題一律給分"), PanelBottom);
    Button22 = new QPushButton(QStringLiteral("選擇答案不唯一更新"), PanelBottom);
    Button23 = new QPushButton(QStringLiteral("選擇答案唯一更新"), PanelBottom);
    Button24 = new QPushButton(QStringLiteral("選擇答案更新後重計分"), PanelBottom);
    Button25 = new QPushButton(QStringLiteral("分數整併合計"), PanelBottom);
    for (QPushButton *button : {Button21, Button22, Button23, Button24, Button25})
        bottom->addWidget(button);
    layout->addWidget(PanelBottom);

    PanelKey = new QFrame(this);
    PanelKey->setFrameStyle(QFrame::Box);
    auto *key = new QHBoxLayout(PanelKey);
    EditKeyItem = readOnlyEdit(PanelKey);
    EditKeyOld = readOnlyEdit(PanelKey);
    EditKeyNew = new QLineEdit(PanelKey);
    for (auto [text, edit] :
         {std::pair{"選擇題試題編號:", EditKeyItem}, {"原答案", EditKeyOld}, {"修改後答案", EditKeyNew}}) {
        key->addWidget(AccessibleNames::captionFor(QString::fromUtf8(text), edit));
        key->addWidget(edit);
    }
    Button26 = new QPushButton(QStringLiteral("確 定"), PanelKey);
    Button27 = new QPushButton(QStringLiteral("關  閉"), PanelKey);
    key->addWidget(Button26);
    key->addWidget(Button27);
    layout->addWidget(PanelKey);

    PanelPaperKeys = new QFrame(this);
    auto *paperKeys = new QVBoxLayout(PanelPaperKeys);
    MemoKeys = new QPlainTextEdit(PanelPaperKeys);
    MemoKeys->setAccessibleName(QStringLiteral("試卷答案"));
    MemoKeys->setReadOnly(true);
    Button28 = new QPushButton(QStringLiteral("關   閉"), PanelPaperKeys);
    paperKeys->addWidget(MemoKeys);
    paperKeys->addWidget(Button28);
    layout->addWidget(PanelPaperKeys);

    PanelReport = new QFrame(this);
    auto *report = new QVBoxLayout(PanelReport);
    MemoReport = new QPlainTextEdit(PanelReport);
    MemoReport->setAccessibleName(QStringLiteral("成績報表"));
    MemoReport->setReadOnly(true);
    StringGrid1 = new QTableWidget(0, 6, PanelReport);
    StringGrid1->setAccessibleName(QStringLiteral("成績表"));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->horizontalHeader()->hide();
    PopupMenu3 = new QMenu(StringGrid1);
    N4 = PopupMenu3->addAction(QStringLiteral("存成CSV檔"));
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a table the reported position is relative to its viewport and not to its frame, so the
    // viewport does the mapping; otherwise the menu would open beside the pointer.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu3->popup(StringGrid1->viewport()->mapToGlobal(at)); });
    Button29 = new QPushButton(QStringLiteral("關    閉"), PanelReport);
    report->addWidget(MemoReport, 1);
    report->addWidget(StringGrid1, 2);
    report->addWidget(Button29);
    // The score table takes most of the height while the report is shown.
    layout->addWidget(PanelReport, 3);

    PanelCover = new QFrame(this);
    PanelCover->hide();
    Button2 = new QPushButton(QStringLiteral("離開"), this);
    layout->addWidget(Button2, 0, Qt::AlignRight);
    // Only the choice view is there when the form first shows: with every panel shown at once
    // the window would open taller than the screen and keep that size.
    for (QFrame *panel : {PanelFill, PanelEssay, PanelKey, PanelPaperKeys, PanelReport})
        panel->hide();
    // One tick a second, so that MySec can count seconds. The timer is started for a student in
    // FormCreate.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    connect(Timer1, &QTimer::timeout, this, &TFCheckExam::Timer1Timer);
    connect(Button1, &QPushButton::clicked, this, &TFCheckExam::Button1Click);
    // activated is sent only when the user picks an entry. Code that calls setCurrentIndex must
    // therefore call the matching handler itself, and filling a box sets off no loading. The same
    // holds for the two boxes connected below.
    connect(ComboBox1, &QComboBox::activated, this, &TFCheckExam::ComboBox1Change);
    connect(Button5, &QPushButton::clicked, this, &TFCheckExam::Button5Click);
    connect(ComboBox8, &QComboBox::activated, this, &TFCheckExam::ComboBox8Change);
    connect(ComboBox7, &QComboBox::activated, this, &TFCheckExam::ComboBox7Change);
    connect(Button6, &QPushButton::clicked, this, &TFCheckExam::Button6Click);
    connect(Button3, &QPushButton::clicked, this, &TFCheckExam::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFCheckExam::Button4Click);
    // This signal also comes when the program changes the current cell, which is why
    // showChoiceRows blocks the grid's signals while it fills it.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { DBGrid1RowChange(); });
    connect(NavFirst, &QPushButton::clicked, this, [this] { DBGrid1->selectRow(0); });
    // Clamped at both ends: on row 0 the step back stays on row 0, and the button after it stays
    // on the last row in the same way.
    connect(NavPrior, &QPushButton::clicked, this,
            [this] { DBGrid1->selectRow(std::max(0, DBGrid1->currentRow() - 1)); });
    connect(NavNext, &QPushButton::clicked, this,
            [this] { DBGrid1->selectRow(std::min(DBGrid1->rowCount() - 1, DBGrid1->currentRow() + 1)); });
    connect(NavLast, &QPushButton::clicked, this, [this] { DBGrid1->selectRow(DBGrid1->rowCount() - 1); });
    connect(Memo1, &PaperTextBox::doubleClicked, this, &TFCheckExam::Memo1DblClick);
    connect(Memo2, &PaperTextBox::mouseReleased, this, &TFCheckExam::Memo2MouseUp);
    connect(MemoQuestion, &PaperTextBox::doubleClicked, this, &TFCheckExam::MemoQuestionDblClick);
    connect(Button7, &QPushButton::clicked, this, &TFCheckExam::Button7Click);
    connect(Button12, &QPushButton::clicked, this, &TFCheckExam::AllTopicScoreChk);
    connect(Button9, &QPushButton::clicked, this, &TFCheckExam::Button9Click);
    connect(Button10, &QPushButton::clicked, this, &TFCheckExam::Button10Click);
    // textEdited is sent for typing only. The check therefore does not run when showEssayItem
    // fills the field or when the handler itself clears it.
    connect(EditQScore, &QLineEdit::textEdited, this, &TFCheckExam::EditQScoreKeyUp);
    connect(Button11, &QPushButton::clicked, this, &TFCheckExam::Button11Click);
    // The order of the letters matters: MoveStudent opens the views one after another, so the last
    // one the exam has stays on the screen. The fill-in buttons end with F, the essay buttons with
    // E and the choice buttons with C, which keeps the teacher in the view being graded.
    connect(Button17, &QPushButton::clicked, this, [this] { MoveStudent(1, {'C', 'E', 'F'}); });
    connect(Button18, &QPushButton::clicked, this, [this] { MoveStudent(-1, {'C', 'E', 'F'}); });
    connect(Button19, &QPushButton::clicked, this, [this] { MoveStudent(1, {'F', 'C', 'E'}); });
    connect(Button20, &QPushButton::clicked, this, [this] { MoveStudent(-1, {'F', 'C', 'E'}); });
    connect(Button13, &QPushButton::clicked, this, [this] { MoveStudent(1, {'F', 'E', 'C'}); });
    connect(Button14, &QPushButton::clicked, this, [this] { MoveStudent(-1, {'F', 'E', 'C'}); });
    connect(Button15, &QPushButton::clicked, this, &TFCheckExam::Button15Click);
    connect(Button16, &QPushButton::clicked, this, &TFCheckExam::Button16Click);
    connect(N1, &QAction::triggered, this, &TFCheckExam::N1Click);
    connect(N2, &QAction::triggered, this, &TFCheckExam::N2Click);
    connect(Button21, &QPushButton::clicked, this, &TFCheckExam::Button21Click);
    connect(Button22, &QPushButton::clicked, this, &TFCheckExam::Button22Click);
    connect(Button23, &QPushButton::clicked, this, &TFCheckExam::Button23Click);
    connect(Button24, &QPushButton::clicked, this, &TFCheckExam::Button24Click);
    connect(Button25, &QPushButton::clicked, this, &TFCheckExam::Button25Click);
    connect(Button26, &QPushButton::clicked, this, &TFCheckExam::Button26Click);
    connect(Button27, &QPushButton::clicked, this, [this] { PanelKey->hide(); });
    connect(Button28, &QPushButton::clicked, this, [this] { PanelPaperKeys->hide(); });
    connect(Button8, &QPushButton::clicked, this, &TFCheckExam::Button8Click);
    connect(N4, &QAction::triggered, this, &TFCheckExam::N4Click);
    connect(Button29, &QPushButton::clicked, this, &TFCheckExam::Button29Click);
    connect(Button2, &QPushButton::clicked, this, &TFCheckExam::Button2Click);
    // textChanged, unlike textEdited, is also sent for setText, so the total follows every score
    // that the code puts into these fields.
    for (QLineEdit *edit : {EditChoice, EditFill, EditEssay})
        connect(edit, &QLineEdit::textChanged, this, &TFCheckExam::updateTotal);

    // An empty text stands for a cancelled dialog, and N4Click then writes nothing. The suffix is
    // added when the user types a name without one.
    chooseCsvFile = [this] {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("CSV files (*.csv *.CSV)"));
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    // The tables' headers and corner buttons are parts of their table.
    for (QTableWidget *table : {DBGrid1, StringGrid1}) {
        table->horizontalHeader()->setAccessibleName(table->accessibleName() + QStringLiteral("欄位"));
        table->verticalHeader()->setAccessibleName(table->accessibleName() + QStringLiteral("列號"));
        for (QAbstractButton *corner : table->findChildren<QAbstractButton *>())
            corner->setAccessibleName(table->accessibleName() + QStringLiteral("全選"));
    }
    AccessibleNames::nameButtonsByCaption(this);
    // Comes last because it uses the timer and the countdown label created above.
    FormCreate();
}

// Every role other than 1 takes the teacher's side of these tests. FormActivate narrows this
// further: only roles 2 and 5 get the score operations and filled year and semester boxes.
bool TFCheckExam::isStudent() const
{
    return CM1->UserRole == 1;
}

void TFCheckExam::FormCreate()
{
    m_view = 'C';
    if (isStudent()) {
        WindowStyle::setFlags(this,
                              windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // The start value matters: the first tick raises it to 2 and the second to 3, the two
        // values at which Timer1Timer loads the exams and the paper.
        MySec = 1;
        LabelCountdown->show();
        Timer1->start();
    } else {
        LabelCountdown->hide();
    }
}

// Show events also come when a hidden window is shown again, and another FormActivate would empty
// the boxes in the middle of the work. The flag is set before the call, so a show event raised
// from inside it does not start it a second time.
void TFCheckExam::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

// Brings the form to a known start: choice view, shared datasets closed, boxes empty, and the
// panels the role may use. Nothing is queried here; a student's timer or a teacher's query button
// does that.
void TFCheckExam::FormActivate()
{
    setViews('C');
    CM1->CDSExamCheck->close();
    CM1->CDSExamitem->close();
    CM1->CDSExamScore->close();
    Memo1->clear();
    // Kept as a member because ComboBox8Change builds each window title from it; adding to the
    // current title would make it grow with every exam chosen.
    m_baseCaption = QStringLiteral("試題核對頁面 |  使用者: ") + CM1->UserName + QStringLiteral("| ") +
                    QStringLiteral(" 學/職號: ") + CM1->UserID;
    setWindowTitle(m_baseCaption);
    for (QComboBox *box :
         {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7, ComboBox8})
        box->clear();
    const bool student = isStudent();
    const bool teacher = CM1->UserRole == 2 || CM1->UserRole == 5;
    PanelStudent->setVisible(student);
    PanelTeacher->setVisible(!student);
    PanelScores->setVisible(true);
    PanelBottom->setVisible(teacher);
    PanelKey->hide();
    PanelPaperKeys->hide();
    PanelReport->hide();
    Button8->setVisible(!student);
    for (QLineEdit *edit : {EditChoice, EditFill, EditEssay, EditTotal})
        edit->setEnabled(!student);
    if (student) {
        // The boxes get the session's own values as their single entries. The student's queries do
        // not read them: chosenYear and chosenSemester take the session's values directly.
        ComboBox2->addItem(QString::number(CM1->ExamYear));
        ComboBox3->addItem(QString::number(CM1->ExamSemester));
        ComboBox4->addItem(CM1->UserID);
        // Kept above other windows during the review; showPicture lifts this so that the picture's
        // window can be seen.
        WindowStyle::setStayOnTop(this, true);
    } else if (teacher) {
        // The session's term comes first and is therefore preselected. With year 112 and semester
        // 1 the boxes offer 112 and 111, and 1 and 2; with semester 2 they offer 2 and 1.
        ComboBox5->addItems({QString::number(CM1->ExamYear), QString::number(CM1->ExamYear - 1)});
        ComboBox6->addItems(
            {QString::number(CM1->ExamSemester), QString::number(CM1->ExamSemester == 1 ? 2 : 1)});
        Button5->setDefault(true);
        Button16->setEnabled(false);
    }
}

// Counts the review down and also starts its loading. MySec begins at 1, so the first tick shows
// 298 seconds left and lists the exams, the next shows 297 and opens the paper, and the tick that
// reaches 300 ends the review.
void TFCheckExam::Timer1Timer()
{
    ++MySec;
    // The student's list is loaded by the timer, so the query button is kept disabled on each
    // tick.
    Button1->setEnabled(false);
    LabelCountdown->setText(StudentReview::countdown(StudentReview::Seconds - MySec));
    if (MySec == 2)
        Button1Click();
    else if (MySec == 3)
        ComboBox1Change();
    if (MySec >= StudentReview::Seconds) {
        // Stopped before the message: its window runs an event loop, in which further ticks would
        // arrive and open the message again.
        Timer1->stop();
        ShowMessage(QStringLiteral("檢視時間已到，程式必須關閉!"));
        CM1->AnsCheck = false;
        // The result code tells the caller that the program is to end and that this was no
        // ordinary leaving.
        done(EndProgram);
    }
}

// Each of the three calls sets off updateTotal, so the total passes through intermediate sums and
// is right after the last: 40, 12.5 and 10 end at 62.5.
void TFCheckExam::setScoreEdits(double choice, double fill, double essay)
{
    EditChoice->setText(two(choice));
    EditFill->setText(two(fill));
    EditEssay->setText(two(essay));
}

// Writing "0" into an empty field sends textChanged and enters this method again. That ends, since
// each nested run finds one empty field fewer, and the outer run then writes the same total. Text
// that is no number counts as 0.
void TFCheckExam::updateTotal()
{
    double sum = 0;
    for (QLineEdit *edit : {EditChoice, EditFill, EditEssay}) {
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
        sum += edit->text().toDouble();
    }
    EditTotal->setText(two(sum));
}

// m_view is more than a note of what is visible: ComboBox7Change fills the choice grid only while
// it is C. Callers therefore set the view before they load a student.
void TFCheckExam::setViews(char view)
{
    m_view = view;
    PanelChoice->setVisible(view == 'C');
    PanelFill->setVisible(view == 'F');
    PanelEssay->setVisible(view == 'E');
    Button13->setVisible(view == 'C');
    Button14->setVisible(view == 'C');
}

// A null exam disables all three buttons, which is how callers block the views when nothing may be
// opened.
void TFCheckExam::setViewButtons(const CheckedExam *exam)
{
    Button6->setEnabled(exam && exam->choice);
    Button3->setEnabled(exam && exam->fill);
    Button4->setEnabled(exam && exam->essay);
}

// The pointer leads into m_exams and is valid only until that list is assigned again, as
// Button1Click and showTeacherExams do. After such a call it has to be fetched anew. Null means
// that no exam is selected.
const CheckedExam *TFCheckExam::selectedExam() const
{
    const int index = isStudent() ? ComboBox1->currentIndex() : ComboBox8->currentIndex();
    return index >= 0 && index < m_exams.size() ? &m_exams.at(index) : nullptr;
}

const StudentId *TFCheckExam::selectedStudent() const
{
    const int index = ComboBox7->currentIndex();
    return index >= 0 && index < m_students.size() ? &m_students.at(index) : nullptr;
}

int TFCheckExam::chosenYear() const
{
    return isStudent() ? CM1->ExamYear : ComboBox5->currentText().toInt();
}

int TFCheckExam::chosenSemester() const
{
    return isStudent() ? CM1->ExamSemester : ComboBox6->currentText().toInt();
}

// For a teacher the year and semester come from the boxes and not from the exam, so the boxes must
// match the exam being graded. With nothing selected the key holds exam 0 or an empty student; the
// handlers test the selection before they use it.
PaperKey TFCheckExam::selectedPaper() const
{
    const CheckedExam *exam = selectedExam();
    if (isStudent())
        return exam ? m_review.paper(*exam) : PaperKey();
    const StudentId *student = selectedStudent();
    return {exam ? exam->examid : 0, student ? *student : StudentId(), chosenYear(), chosenSemester()};
}

void TFCheckExam::showChoiceRows(const QVector<PaperRows::ChoiceRow> &rows)
{
    m_choiceRows = rows;
    // Filling the grid and moving its current cell would each run DBGrid1RowChange, against a
    // half-filled grid. The signals stay off until the rows are complete.
    QSignalBlocker blocker(DBGrid1);
    // Going through 0 rows drops all old cells, together with the row indexes stored in them.
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const PaperRows::ChoiceRow &row = rows.at(r);
        const QStringList cells{QString::number(row.itemId), row.key, row.answer, row.result,
                                dateTimeText(row.examDate)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *cell = new SortableItem(cells.at(c));
            if (c == 0)
                cell->setData(Qt::UserRole, r); // the row's place in m_choiceRows, wherever a sort puts it
            DBGrid1->setItem(r, c, cell);
        }
    }
    Memo1->clear();
    if (rows.isEmpty()) {
        LabelPosition->setText(QStringLiteral("目前選擇題在第 0 筆/ 共有 0 筆試題"));
        return;
    }
    // The signals are still blocked here, so moving to the first cell loads no text; the direct
    // call at the end does that once.
    DBGrid1->setCurrentCell(0, 0);
    LabelPosition->setText(QStringLiteral("目前選擇題在第 1 筆/ 共有 %1 筆試題").arg(rows.size()));
    blocker.unblock();
    DBGrid1RowChange();
}

// Gives the index into m_choiceRows of the grid's current row. After a sort the top row may hold
// the eighth entry, and the result is then 7 and not 0. Without a current row it is -1, which
// every caller has to test.
int TFCheckExam::choiceRow() const
{
    const QTableWidgetItem *cell = DBGrid1->item(DBGrid1->currentRow(), 0);
    return cell ? cell->data(Qt::UserRole).toInt() : -1;
}

// Shows the text of the current item. The lookup needs the exam's items to be open, so openItems
// has to succeed before rows are shown.
void TFCheckExam::DBGrid1RowChange()
{
    Memo1->clear();
    const int row = choiceRow();
    if (row < 0 || row >= m_choiceRows.size())
        return;
    const PaperRows::ChoiceRow &choice = m_choiceRows.at(row);
    // A student sees the text of wrongly answered items only; for the other rows the box stays
    // empty.
    if (isStudent() && choice.result != QLatin1String("X"))
        return;
    LabelPosition->setText(QStringLiteral("目前在第 %1 筆/共有 %2 筆試題")
                               .arg(DBGrid1->currentRow() + 1)
                               .arg(m_choiceRows.size()));
    Memo1->setPlainText(m_rows.itemText(choice.itemId).join(QLatin1Char('\n')));
}

// Student review

void TFCheckExam::Button1Click()
{
    const StudentReview::Exams result = m_review.query();
    // The two failures end differently: a review that is not allowed also disables the view
    // buttons, while a failed query leaves the form as it was.
    if (result.step == StudentReview::NotAllowed) {
        ShowMessage(result.message);
        setViewButtons(nullptr);
        return;
    }
    if (result.step == StudentReview::Failed) {
        ShowMessageIfAny(result.message);
        return;
    }
    setScoreEdits(0, 0, 0);
    m_exams = result.exams;
    ComboBox1->clear();
    for (const CheckedExam &exam : m_exams)
        ComboBox1->addItem(exam.text);
    // Adding the first entry has already selected it, so the index is always set. A value of -1
    // clears the selection when the session's exam is not listed; ComboBox1Change then finds no
    // exam and stops after disabling the view buttons.
    ComboBox1->setCurrentIndex(result.selected);
    if (m_exams.isEmpty()) {
        showChoiceRows({});
        LabelPosition->setText(QStringLiteral("目前在第 0 筆/共有 0 筆試題"));
    }
    ComboBox1Change();
    setWindowTitle(QStringLiteral("電腦測驗考試試題核對查詢頁面 |  使用者: ") + CM1->UserName +
                   QStringLiteral("| ") + QStringLiteral(" 學/職號: ") + CM1->UserID +
                   QStringLiteral("   (若查詢未發現考試科目，請確認該科老師是否開放考題核對)"));
}

// Loads the student's paper of the chosen exam. It is also the reload behind the choice button, so
// the review window is tested again each time and a paper whose time has run out meanwhile is
// refused.
void TFCheckExam::ComboBox1Change()
{
    FScore = AScore = 0;
    Memo1->clear();
    // The fields for changing points belong to grading, so they are hidden before anything of the
    // paper is shown.
    Edit1->hide();
    Button7->hide();
    Button12->hide();
    const CheckedExam *exam = selectedExam();
    setViewButtons(exam);
    if (!exam)
        return;
    const StudentReview::Paper paper = m_review.selectExam(*exam);
    if (paper.step != StudentReview::Shown) {
        // Before or after the review time no view may be opened, so all buttons go off. After a
        // failed read they stay as the exam allows, and the choice button can try once more.
        if (paper.step != StudentReview::Unreadable)
            setViewButtons(nullptr);
        ShowMessageIfAny(paper.message);
        return;
    }
    if (paper.scores.found)
        setScoreEdits(paper.scores.choice, paper.scores.fill, paper.scores.essay);
    else
        EditChoice->setText(QStringLiteral("0"));
    setViews('C');
    showChoiceRows(paper.rows);
}

// Teacher grading

void TFCheckExam::Button5Click()
{
    LabelProgress->setText(QStringLiteral("批閱進度:"));
    if (ComboBox5->currentText().isEmpty() || ComboBox6->currentText().isEmpty())
        return;
    m_baseCaption = QStringLiteral("電腦測驗考試試題核對查詢頁面 |   使用者: ") + CM1->UserName +
                    QStringLiteral("| ") + QStringLiteral(" 學/職號: ") + CM1->UserID;
    setWindowTitle(m_baseCaption);
    // A failed query returns an empty list, so the call below then clears the boxes and scores
    // instead of leaving the exams of the term chosen before.
    const TeacherGrading::Exams result = m_grading.query(chosenYear(), chosenSemester());
    ShowMessageIfAny(result.message);
    showTeacherExams(result.exams);
}

// Fills the form from a list of exams, the teacher's own or the single one of co-grading. The
// first exam is opened at once, which in turn loads its students and the first student's paper.
void TFCheckExam::showTeacherExams(const QVector<CheckedExam> &exams)
{
    m_exams = exams;
    m_students.clear();
    ComboBox8->clear();
    ComboBox7->clear();
    for (const CheckedExam &exam : m_exams)
        ComboBox8->addItem(exam.text);
    if (m_exams.isEmpty()) {
        Memo1->clear();
        setScoreEdits(0, 0, 0);
        setViewButtons(nullptr);
        return;
    }
    ComboBox8->setCurrentIndex(0);
    ComboBox8Change();
    Memo1->setReadOnly(true);
}

// Loads the students of the chosen exam and opens the first one's paper in every kind the exam
// has. The teacher can go straight to any view afterwards, with the scores already filled in.
void TFCheckExam::ComboBox8Change()
{
    const CheckedExam *exam = selectedExam();
    if (!exam)
        return;
    PanelCover->show();
    setScoreEdits(0, 0, 0);
    setViewButtons(exam);
    // These operations work on choice answers, so they are offered only for an exam that has them.
    for (QPushButton *button : {Button24, Button23, Button22})
        button->setEnabled(exam->choice);
    const TeacherGrading::Students result = m_grading.students(*exam, chosenYear(), chosenSemester());
    ShowMessageIfAny(result.message);
    m_students = result.students;
    ComboBox7->clear();
    for (const StudentId &student : m_students)
        ComboBox7->addItem(student.text + QStringLiteral("(") + student.name + QStringLiteral(")"));
    if (m_students.isEmpty()) {
        setWindowTitle(m_baseCaption + QStringLiteral("| 目前尚無考生資料"));
    } else {
        ComboBox7->setCurrentIndex(0);
        setWindowTitle(m_baseCaption + QStringLiteral("| ") + exam->text +
                       QStringLiteral(" 線上考生人數 %1 人").arg(m_students.size()));
        // The view handlers serve as loaders here: each reads its part and sets its score field.
        // They run in turn, so the last kind the exam has stays visible; an exam with choice items
        // and blanks ends in the fill-in view.
        if (exam->choice)
            Button6Click();
        if (exam->fill)
            Button3Click();
        if (exam->essay)
            Button4Click();
        // A kind the exam lacks has no handler run for it, so its field is set to zero here;
        // otherwise it could still count in the total.
        if (!exam->choice)
            EditChoice->setText(two(0));
        if (!exam->fill)
            EditFill->setText(two(0));
        if (!exam->essay)
            EditEssay->setText(two(0));
    }
    PanelCover->hide();
    Progress();
}

// Loads the rows and scores of the selected student without changing the view. The choice grid is
// refilled only in the choice view; in the other two views just the score fields change, and the
// caller opens the view itself.
void TFCheckExam::ComboBox7Change()
{
    const CheckedExam *exam = selectedExam();
    if (!exam || m_students.isEmpty())
        return;
    const PaperKey paper = selectedPaper();
    QVector<PaperRows::ChoiceRow> rows;
    QString failure;
    m_rows.choiceRows(paper, &rows, &failure);
    Memo1->clear();
    PaperRows::Scores scores;
    m_rows.scores(paper, &scores, &failure);
    if (m_view == 'C' && exam->choice) {
        CScore = scores.choice;
        setScoreEdits(CScore, FScore, AScore);
        // Must come before showChoiceRows, which reads the text of the first item straight away.
        m_rows.openItems(exam->examid, &failure);
        showChoiceRows(rows);
    } else {
        setScoreEdits(scores.choice, scores.fill, scores.essay);
    }
    if (!exam->choice)
        EditChoice->setText(two(0));
    if (!exam->fill)
        EditFill->setText(two(0));
    if (!exam->essay)
        EditEssay->setText(two(0));
    Progress();
}

void TFCheckExam::Button6Click()
{
    // Set first, because ComboBox7Change fills the grid only if the choice view is already the
    // current one.
    setViews('C');
    const CheckedExam *exam = selectedExam();
    if (!exam)
        return;
    if (isStudent()) {
        ComboBox1Change();
        Memo1->setReadOnly(true);
        return;
    }
    if (selectedStudent())
        ComboBox7Change();
}

void TFCheckExam::Button3Click()
{
    const CheckedExam *exam = selectedExam();
    // A teacher needs a selected student as well; a student's own paper is identified by the
    // session.
    if (!exam || (!isStudent() && !selectedStudent()))
        return;
    setViews('F');
    const bool teacher = !isStudent();
    Edit1->setVisible(teacher);
    Button7->setVisible(teacher);
    // Set before the read, so that a failure or a paper without blanks shows 0 and not the points
    // of the student before.
    EditFill->setText(QStringLiteral("0"));
    QString failure;
    if (!m_rows.fillView(selectedPaper(), teacher, &m_fill, &failure)) {
        ShowMessageIfAny(failure);
        return;
    }
    Memo2->setPlainText(m_fill.question);
    for (QListWidget *list : {ListBox1, ListBox2, ListBox3, ListBox4})
        list->clear();
    if (m_fill.studentLines.isEmpty())
        return;
    // Filling a list and selecting its first row would each report a row change and run
    // FillListClick while the other lists are still empty. The blockers last until the end of the
    // method.
    const QSignalBlocker b1(ListBox1), b2(ListBox2), b3(ListBox3), b4(ListBox4);
    fillList(ListBox1, QStringLiteral("考生回答"), m_fill.studentLines);
    fillList(ListBox2, QStringLiteral("標準答案"), m_fill.keyLines);
    fillList(ListBox3, QStringLiteral("初核"), m_fill.marks);
    fillList(ListBox4, teacher ? QStringLiteral("給分") : QStringLiteral("得分"), m_fill.points);
    for (QListWidget *list : {ListBox1, ListBox2, ListBox3, ListBox4})
        list->setCurrentRow(0);
    FScore = m_fill.total;
    EditFill->setText(two(FScore));
}

// Keeps the four lists on the same row and shows that blank's details. Clearing a list can report
// row -1, which is ignored here; row 0 is the header and gets no tool tip.
void TFCheckExam::FillListClick(QListWidget *list, int row)
{
    if (row < 0)
        return;
    for (QListWidget *other : {ListBox1, ListBox2, ListBox3, ListBox4}) {
        // Without the blocker each list moved here would report its own change and call this
        // method again.
        const QSignalBlocker blocker(other);
        if (row < other->count()) {
            other->setCurrentRow(row);
            other->scrollToItem(other->item(row));
        }
    }
    Edit1->setText(ListBox4->item(row) ? ListBox4->item(row)->text() : QString());
    if (isStudent() || row == 0)
        return;
    // Row 1 is the first blank, so its points are at index 0. value() gives 0 when the list has no
    // such entry.
    const QString blankPoints = HandInScoring::shortest(m_fill.blankPoints.value(row - 1));
    if (list == ListBox1 || list == ListBox2) {
        list->setToolTip(list->item(row)->text());
        // Row 3 looks for "(3)" in the question text and selects it, so the blank's place can be
        // seen. The focus moves there only when the mark was found.
        if (Memo2->selectFirst(QStringLiteral("(%1)").arg(row)))
            Memo2->setFocus();
    } else if (list == ListBox3) {
        list->setToolTip(QStringLiteral("第 %1 題配分: %2").arg(row).arg(blankPoints));
    } else {
        list->setToolTip(
            QStringLiteral("第 %1 題配分: %2 核: %3 分").arg(row).arg(blankPoints, Edit1->text()));
    }
}

// Turns a blank's number selected in the question into a choice in the lists. Brackets and
// underlines become spaces and are trimmed off, so "(3)" and "__3__" both give 3. Any other text,
// or a number outside the rows below the header, does nothing.
void TFCheckExam::Memo2MouseUp()
{
    QString selected = Memo2->selectedText();
    for (const char *mark : {"(", ")", "_"})
        selected.replace(QLatin1String(mark), QStringLiteral("  "));
    bool ok = false;
    const int blank = Trim(selected).toInt(&ok);
    if (ok && blank > 0 && blank < ListBox2->count()) {
        ListBox2->setCurrentRow(blank);
        // Called directly as well, because a list sends no signal when the row is already the
        // current one.
        FillListClick(ListBox2, blank);
    }
}

// Puts the typed points into the list and uploads at once. The row is read from ListBox3, which
// FillListClick keeps level with the points' list; row 0 is the header and is left alone.
void TFCheckExam::Button7Click()
{
    const int row = ListBox3->currentRow();
    if (row <= 0 || !ListBox4->item(row))
        return;
    ListBox4->item(row)->setText(Trim(Edit1->text()));
    AllTopicScoreChk();
}

// Sends the points of all blanks, not just the changed one. Starting at row 1 skips the header, so
// points[0] belongs to blank 1, which is the pairing by position that uploadFill expects.
void TFCheckExam::AllTopicScoreChk()
{
    QStringList points;
    for (int row = 1; row < ListBox4->count(); ++row)
        points << ListBox4->item(row)->text();
    const TeacherGrading::Points result = m_grading.uploadFill(selectedPaper(), points);
    ShowMessageIfAny(result.message);
    // The local total changes only after a successful upload; until then the field keeps the total
    // shown before.
    if (result.step != TeacherGrading::Done)
        return;
    FScore = result.total;
    EditFill->setText(two(FScore));
}

void TFCheckExam::Button4Click()
{
    const CheckedExam *exam = selectedExam();
    if (!exam || (!isStudent() && !selectedStudent()))
        return;
    LabelEssayScores->clear();
    LabelEssayPosition->clear();
    setViews('E');
    const bool teacher = !isStudent();
    // Both roles share this view, so the fields are switched each time: a student can read the
    // points and the answer but cannot change them or send an update.
    EditQScore->setReadOnly(!teacher);
    MemoAnswer->setReadOnly(!teacher);
    Button11->setVisible(teacher);
    QString failure;
    if (!m_rows.essayView(selectedPaper(), &m_essay, &failure)) {
        ShowMessageIfAny(failure);
        return;
    }
    AScore = m_essay.total;
    EditEssay->setText(two(AScore));
    // Each paper starts at its first essay, whichever item was open for the student before.
    m_essayRow = 0;
    showEssayItem();
}

// Questions and answers are separate lists, joined by the question's idseq and the answer's seqid,
// so their order need not agree. With no essays the question box is just emptied.
void TFCheckExam::showEssayItem()
{
    if (m_essayRow < 0 || m_essayRow >= m_essay.items.size()) {
        MemoQuestion->clear();
        return;
    }
    const PaperRows::EssayItem &item = m_essay.items.at(m_essayRow);
    MemoQuestion->setPlainText(item.question);
    EditIdseq->setText(QString::number(item.idseq));
    EditAnsScore->setText(QString::number(item.points));
    // Cleared before the search, so that a question without an answer row shows empty fields and
    // not those of the question before.
    EditQScore->clear();
    MemoAnswer->clear();
    for (const PaperRows::EssayAnswer &answer : m_essay.answers) {
        if (answer.seqid == item.idseq) {
            EditQScore->setText(answer.points);
            MemoAnswer->setPlainText(answer.answer);
        }
    }
    LabelEssayPosition->setText(
        QStringLiteral("目前在第 %1 題 / 共有 %2 題").arg(m_essayRow + 1).arg(m_essay.items.size()));
}

void TFCheckExam::Button9Click()
{
    if (m_essayRow > 0)
        --m_essayRow;
    showEssayItem();
}

void TFCheckExam::Button10Click()
{
    // The test is made on the next index, so on the last of 3 essays, index 2, the position stays.
    if (m_essayRow + 1 < m_essay.items.size())
        ++m_essayRow;
    showEssayItem();
}

// Runs after every typed character. For an item of 10 points "1" and "10" pass, while "100"
// empties the field and brings the message.
void TFCheckExam::EditQScoreKeyUp()
{
    if (TeacherGrading::essayPointsTooHigh(EditAnsScore->text().toInt(), EditQScore->text())) {
        EditQScore->clear();
        ShowMessage(QStringLiteral("給分不正確!"));
    }
}

// Stores the points of the essay on the screen. The seqid comes from the item list and not from
// the number field, so it fits the question being shown.
void TFCheckExam::Button11Click()
{
    if (m_essayRow < 0 || m_essayRow >= m_essay.items.size())
        return;
    const int seqid = m_essay.items.at(m_essayRow).idseq;
    const TeacherGrading::Points result = m_grading.awardEssay(selectedPaper(), seqid, EditQScore->text());
    if (result.step != TeacherGrading::Done)
        return;
    // The loaded answers are changed as well, so that paging away and back shows the new points
    // without another read.
    for (PaperRows::EssayAnswer &answer : m_essay.answers) {
        if (answer.seqid == seqid)
            answer.points = HandInScoring::shortest(Trim(EditQScore->text()).toDouble());
    }
    // Taken from the stored rows that awardEssay reads again, so it covers all essays of the
    // paper.
    AScore = result.total;
    EditEssay->setText(two(AScore));
    LabelEssayScores->setText(TeacherGrading::essayLabel(result.points));
}

// Moves to the next or previous student and opens the given views for that paper. At either end it
// shows a message and changes nothing.
void TFCheckExam::MoveStudent(int direction, const QList<char> &views)
{
    if (!selectedExam())
        return;
    const int target = ComboBox7->currentIndex() + direction;
    // With 30 students the last index is 29, so a step forward gives 30 and is stopped here. An
    // empty list ends here too.
    if (target >= ComboBox7->count()) {
        ShowMessage(QStringLiteral("已在最後一筆"));
        return;
    }
    if (target < 0) {
        ShowMessage(QStringLiteral("已在最前一筆"));
        return;
    }
    const bool afterEssay = m_view == 'E';
    PanelCover->show();
    ComboBox7->setCurrentIndex(target);
    // Setting the index does not run the handler, so it is called here; it loads the new student's
    // scores before the views are opened.
    ComboBox7Change();
    const CheckedExam *exam = selectedExam();
    // Views the exam lacks are passed over, so the last letter with a matching kind decides what
    // stays visible.
    for (char view : views) {
        if (view == 'C' && exam->choice)
            Button6Click();
        else if (view == 'F' && exam->fill)
            Button3Click();
        else if (view == 'E' && exam->essay)
            Button4Click();
    }
    if (afterEssay && views.last() == 'E')
        Button11Click();
    PanelCover->hide();
    Progress();
}

// The index counts from 0 and the display from 1: index 4 of 30 students shows 5/30. Without a
// selected student the label is hidden.
void TFCheckExam::Progress()
{
    const int index = ComboBox7->currentIndex();
    LabelProgress->setVisible(index >= 0);
    if (index >= 0)
        LabelProgress->setText(QStringLiteral("批閱進度: %1/%2").arg(index + 1).arg(ComboBox7->count()));
}

// Asks for five entries one after another and looks the exam up only when all are given. Leaving
// at any question before that changes nothing on the form.
void TFCheckExam::Button15Click()
{
    const QString caption = QStringLiteral("資料請輸入");
    const QString year = InputBox(caption, QStringLiteral("請輸入考試年度"), QString::number(CM1->ExamYear));
    if (year.isEmpty())
        return;
    const QString semester =
        InputBox(caption, QStringLiteral("請輸入考試學期"), QString::number(CM1->ExamSemester));
    if (semester.isEmpty())
        return;
    // The preset doubles as the sign of leaving: getting it back unchanged ends the entry. Year
    // and semester have usable presets, so there only an empty text ends it.
    const QString examid = InputBox(caption, QStringLiteral("請輸入批改試卷編號"), QStringLiteral("*****"));
    if (examid == QLatin1String("*****"))
        return;
    const QString owner = InputBox(caption, QStringLiteral("請輸入主負責教師職號"), QStringLiteral("#####"));
    if (owner == QLatin1String("#####"))
        return;
    const QString password = InputBox(caption, QStringLiteral("請輸入試務密碼"), QStringLiteral("????????"));
    if (password == QLatin1String("????????"))
        return;
    const TeacherGrading::CoGrading result = m_grading.coGrade(year, semester, examid, owner, password);
    if (result.step != TeacherGrading::Done) {
        ShowMessageIfAny(result.message);
        return;
    }
    ComboBox5->setCurrentText(QString::number(result.exam.year));
    // The exam found becomes the whole list, so the same handlers work on it as on the teacher's
    // own exams.
    showTeacherExams({result.exam});
    // The disabled box is also the sign that co-grading is on: reselect() tests it and then does
    // not run the teacher's own query, which would replace this exam.
    ComboBox8->setEnabled(false);
    Button15->setEnabled(false);
    Button16->setEnabled(true);
}

void TFCheckExam::Button16Click()
{
    // The name has to be read before Button5Click, which refills the box with the teacher's own
    // exams.
    m_grading.endCoGrade(ComboBox8->currentIndex() >= 0 ? ComboBox8->currentText() : QString());
    ComboBox8->setEnabled(true);
    Button15->setEnabled(true);
    Button16->setEnabled(true);
    Button5Click();
}

void TFCheckExam::N1Click()
{
    const CheckedExam *exam = selectedExam();
    if (!exam) {
        ShowMessage(QStringLiteral("請選擇欲查詢答案之試卷編號!"));
        return;
    }
    const QString typed = InputBox(QStringLiteral("試卷版本資訊"), QStringLiteral("請輸入試卷之版本號碼!"),
                                   QStringLiteral("**"));
    if (typed == QLatin1String("**"))
        return;
    // 0 stands for an entry that is no usable version, so it must not reach the query.
    const int version = PaperKeys::version(typed);
    if (version == 0) {
        ShowMessage(QStringLiteral("輸入試卷版本資料有誤!"));
        return;
    }
    if (MessageDlg(QStringLiteral("欲查詢答案之試卷編號為: %1 嗎?").arg(exam->examid)) != Dialogs::Yes)
        return;
    const TeacherGrading::Keys keys = m_grading.paperKeys(*exam, version);
    ShowMessageIfAny(keys.message);
    if (keys.lines.isEmpty())
        return;
    MemoKeys->setPlainText(keys.lines.join(QLatin1Char('\n')));
    PanelPaperKeys->show();
}

// Collects one student's scores in a row of dialogs and writes them only after the last
// confirmation. Leaving or mistyping at any step before it stores nothing.
void TFCheckExam::N2Click()
{
    const CheckedExam *exam = selectedExam();
    if (!exam)
        return;
    if (MessageDlg(QStringLiteral("線上成績皆已核定後(已不再修改成績)\r\n再來執行，你要繼績嗎?")) !=
            Dialogs::Yes ||
        MessageDlg(QStringLiteral("欲輸入之試卷編號為: %1 嗎?").arg(exam->examid)) != Dialogs::Yes)
        return;
    const QString preset = QStringLiteral("*********");
    const QString id = InputBox(QStringLiteral("學號輸入"), QStringLiteral("請輸入學生學號"), preset);
    if (id == preset)
        return;
    if (!ScoreTotals::handEntryIdValid(id)) {
        ShowMessage(QStringLiteral("學號輸入格式有誤!"));
        return;
    }
    struct Kind
    {
        bool has;
        const char *title;
        const char *prompt;
        const char *wrong;
    };
    // One entry for each kind keeps the question, its title and its error text together; the
    // position is also the index into points below.
    const Kind kinds[] = {{exam->choice, "選擇題", "請輸入選擇題題成績", "輸入選擇題題成績有誤!"},
                          {exam->fill, "填充題", "請輸入填充題成績", "輸入填充題成績有誤!"},
                          {exam->essay, "問答題", "請輸入問答題成績", "輸入問答題成績有誤!"}};
    QStringList points{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    for (int k = 0; k < 3; ++k) {
        if (!kinds[k].has)
            continue;
        const QString typed = InputBox(QString::fromUtf8(kinds[k].title), QString::fromUtf8(kinds[k].prompt),
                                       QStringLiteral("**"));
        if (typed == QLatin1String("**"))
            return;
        if (!ScoreTotals::handEntryPointsValid(typed)) {
            ShowMessage(QString::fromUtf8(kinds[k].wrong));
            return;
        }
        // The trimmed text is kept, so the confirmation shows the same value that is handed on for
        // storing.
        points[k] = Trim(typed);
    }
    if (MessageDlg(QStringLiteral("輸入資料為 學號: ") + id + QStringLiteral(" 選擇題: ") + points[0] +
                   QStringLiteral(" 分") + QStringLiteral("\n\r") + QStringLiteral(" 填充題: ") + points[1] +
                   QStringLiteral(" 分 ") + QStringLiteral(" 問答題: ") + points[2] +
                   QStringLiteral(" 分嗎?")) != Dialogs::Yes)
        return;
    ShowMessageIfAny(m_totals.enterByHand(*exam, id, points[0], points[1], points[2]).message);
}

// Serves both question boxes. Unless the selected text leads to a picture, it returns before the
// window is touched.
void TFCheckExam::showPicture(const QString &selected)
{
    if (!m_rows.showPicture(selected))
        return;
    // A form that stays on top could cover the viewer, which has to be closed before the form can
    // be used again.
    WindowStyle::setStayOnTop(this, false);
    TFShowImg viewer;
    ShowModal(viewer);
    Memo1->setReadOnly(isStudent());
}

void TFCheckExam::Memo1DblClick()
{
    showPicture(Memo1->selectedText());
}

void TFCheckExam::MemoQuestionDblClick()
{
    showPicture(MemoQuestion->selectedText());
}

// Score operations

void TFCheckExam::Button23Click()
{
    const int row = choiceRow();
    // The key to correct is taken from the grid's current row, so this works only in the choice
    // view with a row selected. It just opens the panel; Button26Click does the writing.
    if (m_view != 'C' || row < 0 || row >= m_choiceRows.size() || !selectedExam() || !selectedStudent())
        return;
    EditKeyItem->setText(QString::number(m_choiceRows.at(row).itemId));
    EditKeyOld->setText(m_choiceRows.at(row).key);
    EditKeyNew->clear();
    PanelKey->show();
}

void TFCheckExam::Button26Click()
{
    // The item comes from the panel's own field, so moving through the grid while the panel is
    // open does not change which item is corrected.
    const ScoreTotals::Result result =
        m_totals.changeKey(EditKeyItem->text().toInt(), EditKeyNew->text(), chosenYear(), chosenSemester());
    EditKeyOld->clear();
    EditKeyNew->clear();
    ShowMessageIfAny(result.message);
    // Unless it succeeds the panel stays open with the item number in place, and the new answer
    // can be typed again.
    if (result.step != ScoreTotals::Done)
        return;
    PanelKey->hide();
    Button24->setEnabled(true);
    // The correction can change the keys and results of the rows being shown, so they are read
    // again.
    reselect();
}

// The teacher's query and the student selection again, on the same exam and student.
void TFCheckExam::reselect()
{
    // Both positions are noted first, because the reload empties the boxes and selects the first
    // entries.
    const int exam = ComboBox8->currentIndex();
    const int student = ComboBox7->currentIndex();
    // In co-grading the box is disabled and the list holds just the borrowed exam, so only its
    // students are loaded again.
    if (ComboBox8->isEnabled()) {
        Button5Click();
        if (exam >= 0 && exam < ComboBox8->count()) {
            ComboBox8->setCurrentIndex(exam);
            ComboBox8Change();
        }
    } else {
        ComboBox8Change();
    }
    // Comes last, since loading an exam always selects its first student. The test covers a list
    // that has become shorter.
    if (student >= 0 && student < ComboBox7->count()) {
        ComboBox7->setCurrentIndex(student);
        ComboBox7Change();
    }
}

void TFCheckExam::Button22Click()
{
    const CheckedExam *exam = selectedExam();
    if (!exam || !selectedStudent())
        return;
    const int row = choiceRow();
    if (row < 0 || row >= m_choiceRows.size()) {
        ShowMessage(QStringLiteral("不能更新答案"));
        return;
    }
    const QString caption = QStringLiteral("更新試題不唯一答案");
    // Item and key are preset from the current row but can be changed, so the update may concern
    // another item than the selected one. An empty answer to any of the three questions ends it.
    const QString item = InputBox(caption, QStringLiteral("請輸入選擇題試題編號!"),
                                  QString::number(m_choiceRows.at(row).itemId));
    if (item.isEmpty())
        return;
    const QString key = InputBox(caption, QStringLiteral("請輸入原教師標準答案"), m_choiceRows.at(row).key);
    if (key.isEmpty())
        return;
    const QString accepted = InputBox(caption, QStringLiteral("請輸入其中一個可給分之學生答案"), QString());
    if (accepted.isEmpty())
        return;
    ShowMessage(QStringLiteral("此修正方式將會把教師標準比對答案改成與學生答案相同!"));
    if (MessageDlg(QStringLiteral("答案更新確認: 答 ") + accepted + QStringLiteral(" 者也給分?")) !=
        Dialogs::Yes)
        return;
    const ScoreTotals::Count result =
        m_totals.acceptSecondAnswer(exam->examid, item, key, accepted, chosenYear(), chosenSemester());
    // The order matters, as the second text continues the first; either may be empty and is then
    // not shown.
    ShowMessageIfAny(result.message);
    ShowMessageIfAny(result.followUp);
}

void TFCheckExam::Button21Click()
{
    const int row = choiceRow();
    // The current row's item is offered as the default; without a row the field starts empty.
    const QString preset =
        row >= 0 && row < m_choiceRows.size() ? QString::number(m_choiceRows.at(row).itemId) : QString();
    const QString item = InputBox(QStringLiteral("一律給分"), QStringLiteral("請輸入試題編號?"), preset);
    if (MessageDlg(QStringLiteral("你確定選擇題試題編號 ") + item + QStringLiteral(" 要一律給分?")) !=
        Dialogs::Yes)
        return;
    const ScoreTotals::Result result = m_totals.giveAll(item);
    // The rows are loaded again before the message appears, so the grid behind it already shows
    // the new marks.
    if (result.step == ScoreTotals::Done && isStudent() == false)
        ComboBox7Change();
    ShowMessageIfAny(result.message);
}

void TFCheckExam::Button24Click()
{
    const CheckedExam *exam = selectedExam();
    if (!exam || !exam->choice || m_students.isEmpty())
        return;
    if (MessageDlg(QStringLiteral("你確定要更新 ") + exam->text + QStringLiteral(" 考試分數嗎?")) !=
        Dialogs::Yes)
        return;
    // Works on every student of the exam in m_students, whichever one is selected in the box.
    ShowMessageIfAny(m_totals.rescore(*exam, m_students, chosenYear(), chosenSemester()).message);
}

void TFCheckExam::Button25Click()
{
    const CheckedExam *exam = selectedExam();
    if (!exam || m_students.isEmpty())
        return;
    if (MessageDlg(QStringLiteral("要進行成績整併嗎?")) == Dialogs::No)
        return;
    // A copy, because the pointer leads into m_exams; the merge then does not depend on that list
    // while it runs through the students.
    const CheckedExam chosen = *exam;
    ShowMessageIfAny(m_totals
                         .merge(chosen, m_students, chosenYear(), chosenSemester(),
                                [this](int index) { ComboBox7->setCurrentIndex(index); })
                         .message);
}

void TFCheckExam::Button8Click()
{
    if (MessageDlg(QStringLiteral("在[成績整併]及[手工書入成績]後才能正確顯示成績總分! 你要繼續嗎?")) !=
        Dialogs::Yes)
        return;
    const CheckedExam *exam = selectedExam();
    if (!exam)
        return;
    const ScoreTotals::Report result = m_totals.report(exam->examid);
    if (result.step != ScoreTotals::Done) {
        ShowMessageIfAny(result.message);
        return;
    }
    // Kept as a member because N4Click saves these same lines later.
    m_report = result.report;
    MemoReport->setPlainText(m_report.lines.join(QLatin1Char('\n')));
    StringGrid1->setRowCount(m_report.table.size());
    for (int r = 0; r < m_report.table.size(); ++r) {
        const QStringList &cells = m_report.table.at(r);
        // Column 5 decides the colour: a row below the pass mark is written in red from column 1
        // on. Row 0 is never tested, and a row with fewer cells gives an empty text for the test.
        const bool red = r > 0 && ScoreReport::belowPass(cells.value(5));
        for (int c = 0; c < cells.size(); ++c) {
            auto *cell = new QTableWidgetItem(cells.at(c));
            if (red && c > 0)
                cell->setForeground(Qt::red);
            StringGrid1->setItem(r, c, cell);
        }
    }
    // The report needs the height, so the operations' panel gives way until Button29Click brings
    // it back.
    PanelBottom->hide();
    PanelReport->show();
    ShowMessage(result.message);
}

// Saves the report as it was last shown, without asking the server again. Scores changed since
// then are in the file only after the report has been opened anew.
void TFCheckExam::N4Click()
{
    const QString path = chooseCsvFile();
    if (path.isEmpty())
        return;
    ShowMessageIfAny(m_totals.saveCsv(path, m_report.lines));
}

void TFCheckExam::Button29Click()
{
    PanelReport->hide();
    PanelBottom->show();
}

void TFCheckExam::Button2Click()
{
    done(Rejected);
}

// The common end of every way out: the leave button, the end of the review time, and the dialog's
// own closing, which Qt also routes through here. It clears what the form leaves in the shared
// module before the base class ends the dialog.
void TFCheckExam::done(int result)
{
    Timer1->stop();
    // The permission ends with the form, so a later StudentReview::query is refused until the flag
    // is set again.
    CM1->AnsCheck = false;
    for (xumexam::ClientDataSet *dataSet : {CM1->CDSExamScore, CM1->CDSExamCheck, CM1->CDSExamitem}) {
        // The datasets outlive this form, so a filter left on would hide rows from whoever opens
        // them next.
        dataSet->setFiltered(false);
        dataSet->close();
    }
    CM1->CDSXumexamid->close();
    QDialog::done(result);
}
