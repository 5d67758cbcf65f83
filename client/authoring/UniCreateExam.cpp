/*
 * Runs the teacher's page, on which exams are listed and created and choice items are typed,
 * searched, imported, staged and moved into the exam. Three shared data sets carry the state:
 * CDSXumexamid for the exams, CDSTempExam for staged items and CDSExamitem for stored ones. The
 * text of Edit1 feeds the session's Examid through Edit1Change, so filling that field selects the
 * exam the other steps work on. The item panel shows whichever data set m_items is editing;
 * ItemMoved copies a row into the fields and writeTypedItem takes it back. Most handlers delegate
 * to m_definition or m_items, branch on the returned step and log to Memo1.
 */
#include "UniCreateExam.h"

#include "BankSearchPanel.h"
#include "ClientModuleUnit1.h"
#include "DataGridColumns.h"
#include "DataSetModel.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalRunner.h"
#include "ExamSettingLists.h"
#include "forms/AccessibleNames.h"
#include "forms/HeaderSorting.h"
#include "forms/NamedWidgets.h"
#include "forms/ScreenFit.h"
#include "ImportPanel.h"
#include "PaperTextBox.h"
#include "PictureFetch.h"
#include "PictureTool.h"
#include "SymbolPanel.h"
#include "text/NumberText.h"
#include "text/Trim.h"
#include "UniQuiz.h"
#include "UnitFill.h"
#include "workstation/Workstation.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace xumexam;

// Holds the paper number as typed in BitBtn9Click, so it can be empty or not a number. It has
// external linkage and outlives the form.
QString MyExamid;

namespace {

// The order carries meaning: the index is the flag itself, 0 for "否" and 1 for "是", and is read
// from and written to the boxes as such.
const QStringList kNoYes = {QStringLiteral("否"), QStringLiteral("是")};
// Runs parallel to the entries of ComboBox9: its index 2, "選項B", picks choiceb here. A change to
// either list needs the same change in the other.
const QStringList kItemSortFields = {QStringLiteral("Question"), QStringLiteral("choicea"),
                                     QStringLiteral("choiceb"), QStringLiteral("choicec"),
                                     QStringLiteral("choiced")};

// addItems would select the first entry of an empty box. The -1 keeps the box unchosen, which the
// settings pass on as a missing value.
QComboBox *combo(const QString &name, QWidget *parent, const QStringList &entries = {})
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(entries);
    c->setCurrentIndex(-1);
    return c;
}

QPlainTextEdit *memo(const QString &name, const QString &accessibleName, QWidget *parent)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setAccessibleName(accessibleName);
    m->setReadOnly(true);
    return m;
}

QDateEdit *datePicker(const QString &name, QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    return d;
}

// Works in both directions: a value from the list also takes back the editable state that an
// earlier unlisted value left behind.
void selectOrShow(QComboBox *box, const QString &value)
{
    const int index = box->findText(value);
    if (index >= 0) {
        box->setEditable(false);
        box->setCurrentIndex(index);
    } else {
        // A stored value the list does not offer is shown as it is.
        box->setEditable(true);
        // The index is cleared before the text is set, so chosen() reports -1 for an unlisted
        // value while chosenText() still returns what is shown.
        box->setCurrentIndex(-1);
        box->setEditText(value);
    }
}

int chosen(const QComboBox *box)
{
    return box->currentIndex();
}

// A fixed list with no selection gives an empty string. An editable box gives its text even at
// index -1, which is how an unlisted stored value is read back.
QString chosenText(const QComboBox *box)
{
    return box->currentIndex() < 0 && !box->isEditable() ? QString() : box->currentText();
}

// Selects the first occurrence from the start of the document and scrolls to it. When the text
// does not occur, the cursor stays where it was.
void selectText(QPlainTextEdit *box, const QString &text)
{
    QTextCursor found = box->document()->find(text);
    if (!found.isNull()) {
        box->setTextCursor(found);
        box->ensureCursorVisible();
    }
}

// Passed to m_definition and m_items as their question callback; only Yes counts as agreement.
bool confirm(const QString &question)
{
    return MessageDlg(question) == Dialogs::Yes;
}

// Each entry takes two grid columns, the caption and then its widget. With columns = 2, entry 5
// lands in row 2, its caption in column 2 and its widget in column 3.
void formGrid(QGridLayout *grid, const QVector<std::pair<QString, QWidget *>> &rows, int columns)
{
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(AccessibleNames::captionFor(rows[i].first, rows[i].second), i / columns,
                        2 * (i % columns));
        grid->addWidget(rows[i].second, i / columns, 2 * (i % columns) + 1);
    }
}

} // namespace

TFCreateExam::TFCreateExam(QWidget *parent)
    : ActivatedDialog(parent, Qt::Window), m_definition(UseCaseContext::current()),
      m_items(UseCaseContext::current()), m_context(UseCaseContext::current()), m_upload(m_context)
{
    setObjectName(QStringLiteral("FCreateExam"));
    setWindowTitle(QStringLiteral("教師命題頁面"));
    resize(1152, 864);
    // The order matters: buildItemPanels hands Memo2 to the bank search and connects to Memo1, and
    // both are made in buildPanels. The layout below then needs the widgets of all three.
    buildSettingArea();
    buildPanels();
    buildItemPanels();
    AccessibleNames::nameButtonsByCaption(this);

    // The setting area, an options or custom panel and the item panel together are taller than
    // the screen: the column scrolls rather than the page growing past it.
    auto *leftColumn = new QWidget;
    auto *left = new QVBoxLayout(leftColumn);
    left->setContentsMargins(0, 0, 0, 0);
    // Panel1 is a local in buildSettingArea and has no member, so it is found by its object name.
    // Renaming it there would pass a null widget here.
    left->addWidget(findChild<QGroupBox *>(QStringLiteral("Panel1")));
    left->addWidget(Panel2);
    left->addWidget(Panel3);
    left->addWidget(Panel6);
    left->addStretch();
    auto *leftScroll = new QScrollArea(this);
    leftScroll->setObjectName(QStringLiteral("LeftColumn"));
    leftScroll->setAccessibleName(QStringLiteral("試卷設定區"));
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setWidgetResizable(true);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftScroll->setWidget(leftColumn);
    // With the horizontal bar switched off, a narrower column would cut its content. The width
    // therefore covers the content and the vertical bar together.
    leftScroll->setMinimumWidth(leftColumn->minimumSizeHint().width() +
                                leftScroll->verticalScrollBar()->sizeHint().width());
    auto *middle = new QVBoxLayout;
    middle->addWidget(DBGrid1, 2);
    auto *navigator = new QHBoxLayout;
    for (QPushButton *b : {NavFirst, NavPrior, NavNext, NavLast})
        navigator->addWidget(b);
    navigator->addStretch();
    middle->addLayout(navigator);
    middle->addWidget(Panel4, 3);
    middle->addWidget(Panel7, 3);
    auto *right = new QVBoxLayout;
    right->addWidget(AccessibleNames::captionFor(QStringLiteral("操作訊息"), Memo1));
    right->addWidget(Memo1, 1);
    right->addWidget(Panel10);
    right->addWidget(Memo2, 3);
    right->addWidget(Panel5, 2);
    auto *page = new QHBoxLayout(this);
    page->addWidget(leftScroll, 3);
    page->addLayout(middle, 3);
    page->addLayout(right, 3);

    // Comes last, because it hides panels and sets fields that the builders have to create first.
    FormCreate();
}

TFCreateExam::~TFCreateExam() = default;

// Creates the exam settings and the main command buttons. The boxes start unchosen; fillCourses
// fills the year, term and course lists later.
void TFCreateExam::buildSettingArea()
{
    auto *panel = new QGroupBox(QStringLiteral("試卷設定"), this);
    panel->setObjectName(QStringLiteral("Panel1"));
    ComboBox1 = combo(QStringLiteral("ComboBox1"), panel);
    ComboBox2 = combo(QStringLiteral("ComboBox2"), panel);
    ComboBox3 = combo(QStringLiteral("ComboBox3"), panel);
    ComboBox4 = combo(QStringLiteral("ComboBox4"), panel);
    ComboBox5 = combo(QStringLiteral("ComboBox5"), panel, ExamSettingLists::examTypes());
    DateTimePicker1 = datePicker(QStringLiteral("DateTimePicker1"), panel);
    ComboBox6 = combo(QStringLiteral("ComboBox6"), panel, ExamSettingLists::timeSlots());
    ComboBox7 = combo(QStringLiteral("ComboBox7"), panel, ExamSettingLists::durations(false));
    Edit1 = named<QLineEdit>(QStringLiteral("Edit1"), panel);
    ComboBox8 = combo(QStringLiteral("ComboBox8"), panel,
                      {QStringLiteral("考試日期"), QStringLiteral("學年學期"), QStringLiteral("考試科目")});
    ComboBox9 = combo(QStringLiteral("ComboBox9"), panel,
                      {QStringLiteral("題目"), QStringLiteral("選項A"), QStringLiteral("選項B"),
                       QStringLiteral("選項C"), QStringLiteral("選項D")});
    auto *fields = new QGridLayout;
    formGrid(fields,
             {{QStringLiteral("年度"), ComboBox1},
              {QStringLiteral("學期"), ComboBox2},
              {QStringLiteral("開課序號"), ComboBox3},
              {QStringLiteral("科目名稱"), ComboBox4},
              {QStringLiteral("考試類型"), ComboBox5},
              {QStringLiteral("考試日期"), DateTimePicker1},
              {QStringLiteral("時段"), ComboBox6},
              {QStringLiteral("考試時間"), ComboBox7},
              {QStringLiteral("試卷編號"), Edit1},
              {QStringLiteral("試卷排序"), ComboBox8},
              {QStringLiteral("排序檢視重複題"), ComboBox9}},
             2);

    BitBtn1 = namedButton(QStringLiteral("我的試卷庫"), QStringLiteral("BitBtn1"), panel);
    BitBtn2 = namedButton(QStringLiteral("新試卷設定"), QStringLiteral("BitBtn2"), panel);
    BitBtn3 = namedButton(QStringLiteral("其他設定"), QStringLiteral("BitBtn3"), panel);
    BitBtn4 = namedButton(QStringLiteral("自訂試卷設定"), QStringLiteral("BitBtn4"), panel);
    BitBtn5 = namedButton(QStringLiteral("檢視內容"), QStringLiteral("BitBtn5"), panel);
    BitBtn6 = namedButton(QStringLiteral("<=前一筆"), QStringLiteral("BitBtn6"), panel);
    BitBtn7 = namedButton(QStringLiteral("下一筆=>"), QStringLiteral("BitBtn7"), panel);
    BitBtn8 = namedButton(QStringLiteral("開始命題"), QStringLiteral("BitBtn8"), panel);
    BitBtn9 = namedButton(QStringLiteral("檢視組題試卷"), QStringLiteral("BitBtn9"), panel);
    BitBtn10 = namedButton(QStringLiteral("考試成績"), QStringLiteral("BitBtn10"), panel);
    BitBtn11 = namedButton(QStringLiteral("試卷總分"), QStringLiteral("BitBtn11"), panel);
    BitBtn12 = namedButton(QStringLiteral("選擇題命題"), QStringLiteral("BitBtn12"), panel);
    BitBtn13 = namedButton(QStringLiteral("匯入試題"), QStringLiteral("BitBtn13"), panel);
    BitBtn14 = namedButton(QStringLiteral("試題列表"), QStringLiteral("BitBtn14"), panel);
    BitBtn15 = namedButton(QStringLiteral("填充命題"), QStringLiteral("BitBtn15"), panel);
    BitBtn16 = namedButton(QStringLiteral("問答命題"), QStringLiteral("BitBtn16"), panel);
    BitBtn17 = namedButton(QStringLiteral("特殊符號"), QStringLiteral("BitBtn17"), panel);
    BitBtn18 = namedButton(QStringLiteral("離   開"), QStringLiteral("BitBtn18"), panel);
    auto *buttons = new QGridLayout;
    const QList<QPushButton *> all = {BitBtn1,  BitBtn2,  BitBtn3,  BitBtn4,  BitBtn5,  BitBtn6,
                                      BitBtn7,  BitBtn8,  BitBtn9,  BitBtn10, BitBtn11, BitBtn12,
                                      BitBtn13, BitBtn14, BitBtn15, BitBtn16, BitBtn17, BitBtn18};
    for (int i = 0; i < all.size(); ++i)
        buttons->addWidget(all[i], i / 4, i % 4);
    auto *layout = new QVBoxLayout(panel);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // Serial and name of a course share one index in the two boxes, so a choice in one selects its
    // partner. activated fires only for the user's choice and not for setCurrentIndex, which keeps
    // the pair from calling each other endlessly.
    connect(ComboBox3, qOverload<int>(&QComboBox::activated), ComboBox4, &QComboBox::setCurrentIndex);
    connect(ComboBox4, qOverload<int>(&QComboBox::activated), ComboBox3, &QComboBox::setCurrentIndex);
    // textChanged also fires for setText, so each place that fills Edit1 with a number also
    // switches the session's Examid.
    connect(Edit1, &QLineEdit::textChanged, this, &TFCreateExam::Edit1Change);
    connect(ComboBox8, qOverload<int>(&QComboBox::activated), this, &TFCreateExam::ComboBox8Change);
    connect(ComboBox9, qOverload<int>(&QComboBox::activated), this, &TFCreateExam::ComboBox9Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TFCreateExam::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFCreateExam::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFCreateExam::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFCreateExam::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFCreateExam::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFCreateExam::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFCreateExam::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TFCreateExam::BitBtn8Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TFCreateExam::BitBtn9Click);
    connect(BitBtn10, &QPushButton::clicked, this, &TFCreateExam::BitBtn10Click);
    connect(BitBtn11, &QPushButton::clicked, this, &TFCreateExam::BitBtn11Click);
    connect(BitBtn12, &QPushButton::clicked, this, &TFCreateExam::BitBtn12Click);
    connect(BitBtn13, &QPushButton::clicked, this, &TFCreateExam::BitBtn13Click);
    connect(BitBtn14, &QPushButton::clicked, this, &TFCreateExam::BitBtn14Click);
    connect(BitBtn15, &QPushButton::clicked, this, &TFCreateExam::BitBtn15Click);
    connect(BitBtn16, &QPushButton::clicked, this, &TFCreateExam::BitBtn16Click);
    connect(BitBtn17, &QPushButton::clicked, this, &TFCreateExam::BitBtn17Click);
    connect(BitBtn18, &QPushButton::clicked, this, &QDialog::reject);
}

// Makes the two setting panels, the exam grid with its navigator, and the text boxes. The grid
// reads CDSXumexamid through a model, so that data set is the one source for the grid and the
// fields.
void TFCreateExam::buildPanels()
{
    Panel2 = new QGroupBox(QStringLiteral("其他設定"), this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    ComboChoice = combo(QStringLiteral("ComboChoice"), Panel2, kNoYes);
    ComboFill = combo(QStringLiteral("ComboFill"), Panel2, kNoYes);
    ComboAns = combo(QStringLiteral("ComboAns"), Panel2, kNoYes);
    ComboEmail = combo(QStringLiteral("ComboEmail"), Panel2, kNoYes);
    ComboCheck = combo(QStringLiteral("ComboCheck"), Panel2, kNoYes);
    BitBtn20 = namedButton(QStringLiteral("新增試卷"), QStringLiteral("BitBtn20"), Panel2);
    auto *options = new QGridLayout(Panel2);
    formGrid(options,
             {{QStringLiteral("考選擇"), ComboChoice},
              {QStringLiteral("考填充"), ComboFill},
              {QStringLiteral("考問答"), ComboAns},
              {QStringLiteral("Email試卷"), ComboEmail},
              {QStringLiteral("考題核對"), ComboCheck}},
             3);
    // Five entries in three columns fill grid rows 0 and 1, so the button goes into row 2, under
    // the last pair of columns.
    options->addWidget(BitBtn20, 2, 4, 1, 2);
    connect(BitBtn20, &QPushButton::clicked, this, &TFCreateExam::BitBtn20Click);

    Panel3 = new QGroupBox(QStringLiteral("自訂試卷設定"), this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    ComboBox11 = combo(QStringLiteral("ComboBox11"), Panel3);
    ComboBox12 = combo(QStringLiteral("ComboBox12"), Panel3);
    ComboBox13 = combo(QStringLiteral("ComboBox13"), Panel3);
    Edit3 = named<QLineEdit>(QStringLiteral("Edit3"), Panel3);
    ComboBox14 = combo(QStringLiteral("ComboBox14"), Panel3, ExamSettingLists::examTypes());
    DateTimePicker2 = datePicker(QStringLiteral("DateTimePicker2"), Panel3);
    ComboBox15 = combo(QStringLiteral("ComboBox15"), Panel3, ExamSettingLists::timeSlots());
    // This list is asked for with true and that of ComboBox7 with false. An index belongs to its
    // own list, so the two must not be mixed.
    ComboBox16 = combo(QStringLiteral("ComboBox16"), Panel3, ExamSettingLists::durations(true));
    ComboSelfChoice = combo(QStringLiteral("ComboSelfChoice"), Panel3, kNoYes);
    ComboSelfFill = combo(QStringLiteral("ComboSelfFill"), Panel3, kNoYes);
    ComboSelfAns = combo(QStringLiteral("ComboSelfAns"), Panel3, kNoYes);
    ComboSelfEmail = combo(QStringLiteral("ComboSelfEmail"), Panel3, kNoYes);
    ComboSelfCheck = combo(QStringLiteral("ComboSelfCheck"), Panel3, kNoYes);
    BitBtn21 = namedButton(QStringLiteral("新增自訂試卷"), QStringLiteral("BitBtn21"), Panel3);
    auto *custom = new QGridLayout(Panel3);
    formGrid(custom,
             {{QStringLiteral("學年"), ComboBox11},
              {QStringLiteral("學期"), ComboBox12},
              {QStringLiteral("開課序號"), ComboBox13},
              {QStringLiteral("科目名稱"), Edit3},
              {QStringLiteral("考試類型"), ComboBox14},
              {QStringLiteral("考試日期"), DateTimePicker2},
              {QStringLiteral("時段"), ComboBox15},
              {QStringLiteral("考試時間"), ComboBox16},
              {QStringLiteral("考選擇"), ComboSelfChoice},
              {QStringLiteral("考填充"), ComboSelfFill},
              {QStringLiteral("考問答"), ComboSelfAns},
              {QStringLiteral("Email試卷"), ComboSelfEmail},
              {QStringLiteral("考題核對"), ComboSelfCheck}},
             2);
    // Thirteen entries in two columns use rows 0 to 6, which makes row 7 the first free one. A
    // further pair of fields would need this number raised.
    custom->addWidget(BitBtn21, 7, 0, 1, 4);
    connect(BitBtn21, &QPushButton::clicked, this, &TFCreateExam::BitBtn21Click);

    DBGrid1 = DataGridColumns::view(QStringLiteral("DBGrid1"), QStringLiteral("我的試卷庫"), this);
    DBGrid1->setStyleSheet(
        QStringLiteral("QTableView:focus { selection-background-color: white; selection-color: red; }"));
    m_examModel = new DataSetModel(m_context.module.CDSXumexamid, this);
    m_examGrid = new DataGridColumns(m_examModel,
                                     {{QStringLiteral("examid"), QStringLiteral("試卷編號")},
                                      {QStringLiteral("examyear"), QStringLiteral("年度")},
                                      {QStringLiteral("Semester"), QStringLiteral("學期")},
                                      {QStringLiteral("CourseID"), QStringLiteral("開課序號")},
                                      {QStringLiteral("coursename"), QStringLiteral("科目名稱")},
                                      {QStringLiteral("examtype"), QStringLiteral("考試類型")},
                                      {QStringLiteral("examdate"), QStringLiteral("考試開始日期時間")},
                                      {QStringLiteral("examtime"), QStringLiteral("考試時間(分)")},
                                      {QStringLiteral("isopen"), QStringLiteral("開放與否")},
                                      {QStringLiteral("ChoiceQuiz"), QStringLiteral("考選擇")},
                                      {QStringLiteral("FillQuiz"), QStringLiteral("考填充")},
                                      {QStringLiteral("AnsQuiz"), QStringLiteral("考問答")},
                                      {QStringLiteral("email"), QStringLiteral("email通知")},
                                      {QStringLiteral("ExamCheck"), QStringLiteral("試卷核對")}},
                                     QColor(Qt::lightGray), QColor(0xff, 0xff, 0xe0), this);
    DBGrid1->setModel(m_examGrid);
    sortByHeaderClick(DBGrid1);
    // The data set has to move to the clicked row first, because DBGrid1CellClick reads the
    // current row. The row number goes unmapped to the underlying model, so the grid must keep the
    // model's row order.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex &index) {
        m_examModel->setCurrentRow(index.row());
        DBGrid1CellClick();
    });
    NavFirst = namedButton(QStringLiteral("|<"), QStringLiteral("NavFirst"), this);
    NavPrior = namedButton(QStringLiteral("<"), QStringLiteral("NavPrior"), this);
    NavNext = namedButton(QStringLiteral(">"), QStringLiteral("NavNext"), this);
    NavLast = namedButton(QStringLiteral(">|"), QStringLiteral("NavLast"), this);
    // Takes the move as a member function pointer, so the four buttons share the check for a
    // closed data set and the refresh that follows.
    const auto move = [this](void (ClientDataSet::*step)()) {
        ClientDataSet &exams = *m_context.module.CDSXumexamid;
        if (!exams.isActive())
            return;
        (exams.*step)();
        DBGrid1CellClick();
    };
    connect(NavFirst, &QPushButton::clicked, this, [move] { move(&ClientDataSet::first); });
    connect(NavPrior, &QPushButton::clicked, this, [move] { move(&ClientDataSet::prior); });
    connect(NavNext, &QPushButton::clicked, this, [move] { move(&ClientDataSet::next); });
    connect(NavLast, &QPushButton::clicked, this, [move] { move(&ClientDataSet::last); });
    for (QPushButton *b : {NavFirst, NavPrior, NavNext, NavLast}) {
        // The captions are mere signs such as "|<", so each button gets a spoken name with a
        // prefix that tells it from the item navigator.
        b->setAccessibleName(QStringLiteral("試卷瀏覽 ") + b->text());
        ScreenFit::fitToCaption(*b);
    }

    Memo1 = memo(QStringLiteral("Memo1"), QStringLiteral("操作訊息"), this);
    // Created here rather than with the item panels because BankSearchPanel takes it as a
    // constructor argument.
    Memo2 = new PaperTextBox(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setAccessibleName(QStringLiteral("查詢結果"));
    Memo2->setReadOnly(true);
    Panel4 = new QGroupBox(QStringLiteral("試卷內容"), this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Memo3 = memo(QStringLiteral("Memo3"), QStringLiteral("試卷內容"), Panel4);
    (new QVBoxLayout(Panel4))->addWidget(Memo3);

    Panel5 = new SymbolPanel(m_context, this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    // These three members are shortcuts to widgets that live inside Panel5, not widgets of their
    // own.
    Memo4 = Panel5->Memo;
    BitBtn22 = Panel5->CloseButton;
    Label20 = Panel5->LinkLabel;
}

// Builds the item editor, the picture tool, the bank search, the import panel and the staged list,
// and ties them together. It ends by watching both item data sets.
void TFCreateExam::buildItemPanels()
{
    Panel6 = new QGroupBox(QStringLiteral("選擇題"), this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    DBMemo1 = new QPlainTextEdit(Panel6);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setMaximumHeight(90);
    DBEditA = named<QLineEdit>(QStringLiteral("DBEditA"), Panel6);
    DBEditB = named<QLineEdit>(QStringLiteral("DBEditB"), Panel6);
    DBEditC = named<QLineEdit>(QStringLiteral("DBEditC"), Panel6);
    DBEditD = named<QLineEdit>(QStringLiteral("DBEditD"), Panel6);
    // The empty first entry stands for no answer; ItemMoved falls back to it when a stored answer
    // is not in the list.
    DBComboAnswer = combo(
        QStringLiteral("DBComboAnswer"), Panel6,
        {QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    DBEditCategory = named<QLineEdit>(QStringLiteral("DBEditCategory"), Panel6);
    ComboPicture = combo(QStringLiteral("ComboPicture"), Panel6, kNoYes);
    ComboPicture->setToolTip(QStringLiteral("否: 無圖，是: 有圖"));
    DBEditImage = named<QLineEdit>(QStringLiteral("DBEditImage"), Panel6);
    DBEditImage->setReadOnly(true);
    DBEditScore = named<QLineEdit>(QStringLiteral("DBEditScore"), Panel6);
    BitBtn23 = namedButton(QStringLiteral("暫存試卷總分"), QStringLiteral("BitBtn23"), Panel6);
    auto *fields = new QGridLayout;
    formGrid(fields,
             {{QStringLiteral("A"), DBEditA},
              {QStringLiteral("B"), DBEditB},
              {QStringLiteral("C"), DBEditC},
              {QStringLiteral("D"), DBEditD},
              {QStringLiteral("答案"), DBComboAnswer},
              {QStringLiteral("類別"), DBEditCategory},
              {QStringLiteral("圖片"), ComboPicture},
              {QStringLiteral("圖片編號"), DBEditImage}},
             2);
    LabelScore = AccessibleNames::captionFor(QStringLiteral("配分*"), DBEditScore);
    LabelScore->setContextMenuPolicy(Qt::CustomContextMenu);
    // The command for one score for all items has no button; it is reached by the context menu of
    // the score caption.
    connect(LabelScore, &QLabel::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu;
        menu.addAction(QStringLiteral("各題同分"), this, &TFCreateExam::SameScoreClick);
        menu.exec(LabelScore->mapToGlobal(at));
    });
    // The eight entries of the grid take rows 0 to 3, so the score line starts at row 4.
    fields->addWidget(LabelScore, 4, 0);
    fields->addWidget(DBEditScore, 4, 1);
    fields->addWidget(BitBtn23, 4, 2, 1, 2);

    ItemFirst = namedButton(QStringLiteral("|<"), QStringLiteral("ItemFirst"), Panel6);
    ItemPrior = namedButton(QStringLiteral("<"), QStringLiteral("ItemPrior"), Panel6);
    ItemNext = namedButton(QStringLiteral(">"), QStringLiteral("ItemNext"), Panel6);
    ItemLast = namedButton(QStringLiteral(">|"), QStringLiteral("ItemLast"), Panel6);
    ItemInsert = namedButton(QStringLiteral("+"), QStringLiteral("ItemInsert"), Panel6);
    ItemDelete = namedButton(QStringLiteral("-"), QStringLiteral("ItemDelete"), Panel6);
    ItemPost = namedButton(QStringLiteral("✓"), QStringLiteral("ItemPost"), Panel6);
    const QStringList navNames = {QStringLiteral("第一筆"),   QStringLiteral("前一筆"),
                                  QStringLiteral("下一筆"),   QStringLiteral("最後一筆"),
                                  QStringLiteral("新增試題"), QStringLiteral("刪除試題"),
                                  QStringLiteral("儲存試題")};
    auto *navigator = new QHBoxLayout;
    const QList<QPushButton *> nav = {ItemFirst,  ItemPrior,  ItemNext, ItemLast,
                                      ItemInsert, ItemDelete, ItemPost};
    for (int i = 0; i < nav.size(); ++i) {
        nav[i]->setAccessibleName(navNames[i]);
        ScreenFit::fitToCaption(*nav[i]);
        navigator->addWidget(nav[i]);
    }
    // Leaving a row first writes what was typed into it. If that is refused, the cursor does not
    // move and the user keeps the text to correct.
    const auto moveItem = [this](void (ClientDataSet::*step)()) {
        if (!writeTypedItem())
            return;
        ClientDataSet &items = m_items.editedItems();
        if (items.isActive())
            (items.*step)();
        ItemMoved();
        // Set after ItemMoved, which sets the same box from pictureShown(false); the other way
        // round this value would be overwritten.
        ComboPicture->setCurrentIndex(m_items.pictureShown(true) ? 1 : 0);
    };
    connect(ItemFirst, &QPushButton::clicked, this, [moveItem] { moveItem(&ClientDataSet::first); });
    connect(ItemPrior, &QPushButton::clicked, this, [moveItem] { moveItem(&ClientDataSet::prior); });
    connect(ItemNext, &QPushButton::clicked, this, [moveItem] { moveItem(&ClientDataSet::next); });
    connect(ItemLast, &QPushButton::clicked, this, [moveItem] { moveItem(&ClientDataSet::last); });
    // A row can be appended only while items are being staged. The typed text of the current row
    // is written first, since ItemMoved then fills the fields from the new row.
    connect(ItemInsert, &QPushButton::clicked, this, [this] {
        ClientDataSet &items = m_items.editedItems();
        if (!items.isActive() || !m_items.staging() || !writeTypedItem())
            return;
        items.append();
        ItemMoved();
    });
    // The typed text goes with the row, so unlike the moves this does not write it first.
    connect(ItemDelete, &QPushButton::clicked, this, [this] {
        ClientDataSet &items = m_items.editedItems();
        if (items.isActive() && !items.isEmpty())
            items.deleteRecord();
        ItemMoved();
    });
    connect(ItemPost, &QPushButton::clicked, this, [this] { writeTypedItem(); });
    Label21 = new QLabel(Panel6);
    Label21->setObjectName(QStringLiteral("Label21"));
    Label22 = new QLabel(Panel6);
    Label22->setObjectName(QStringLiteral("Label22"));

    BitBtn24 = namedButton(QStringLiteral("試題暫存"), QStringLiteral("BitBtn24"), Panel6);
    BitBtn25 = namedButton(QStringLiteral("轉入我的試卷"), QStringLiteral("BitBtn25"), Panel6);
    BitBtn26 = namedButton(QStringLiteral("檢視正式試卷"), QStringLiteral("BitBtn26"), Panel6);
    BitBtn27 = namedButton(QStringLiteral("加圖題查詢"), QStringLiteral("BitBtn27"), Panel6);
    BitBtn28 = namedButton(QStringLiteral("選圖"), QStringLiteral("BitBtn28"), Panel6);
    BitBtn29 = namedButton(QStringLiteral("圖片上傳"), QStringLiteral("BitBtn29"), Panel6);
    BitBtn30 = namedButton(QStringLiteral("加圖工具"), QStringLiteral("BitBtn30"), Panel6);
    ListBox1 = new QListWidget(Panel6);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("尋找加圖試題"));
    ListBox1->setMaximumHeight(80);
    auto *commands = new QGridLayout;
    const QList<QPushButton *> itemCommands = {BitBtn24, BitBtn25, BitBtn26, BitBtn27,
                                               BitBtn28, BitBtn29, BitBtn30};
    for (int i = 0; i < itemCommands.size(); ++i)
        commands->addWidget(itemCommands[i], i / 3, i % 3);

    auto *layout = new QVBoxLayout(Panel6);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("題目"), DBMemo1));
    layout->addWidget(DBMemo1);
    layout->addLayout(fields);
    layout->addLayout(navigator);
    layout->addWidget(Label21);
    layout->addWidget(Label22);
    layout->addLayout(commands);
    layout->addWidget(ListBox1);

    connect(ComboPicture, qOverload<int>(&QComboBox::activated), this, &TFCreateExam::ComboPictureChange);
    connect(BitBtn23, &QPushButton::clicked, this, &TFCreateExam::BitBtn23Click);
    connect(BitBtn24, &QPushButton::clicked, this, &TFCreateExam::BitBtn24Click);
    connect(BitBtn25, &QPushButton::clicked, this, &TFCreateExam::BitBtn25Click);
    connect(BitBtn26, &QPushButton::clicked, this, &TFCreateExam::BitBtn26Click);
    connect(BitBtn27, &QPushButton::clicked, this, &TFCreateExam::BitBtn27Click);
    connect(ListBox1, &QListWidget::itemClicked, this, &TFCreateExam::ListBox1Click);
    connect(BitBtn28, &QPushButton::clicked, this, &TFCreateExam::BitBtn28Click);
    connect(BitBtn29, &QPushButton::clicked, this, &TFCreateExam::BitBtn29Click);
    connect(BitBtn30, &QPushButton::clicked, this, &TFCreateExam::BitBtn30Click);

    Panel8 = new PictureTool(PictureUpload::SettingPage, QStringLiteral("檢貼簿圖片"), this);
    Panel8->hide();
    // The tool's "選圖" refuses staged items as the edit panel's does.
    disconnect(Panel8->SelectButton, &QPushButton::clicked, Panel8, nullptr);
    // With the tool's own handler taken off, BitBtn28Click makes the check and then calls
    // SelectClick itself.
    connect(Panel8->SelectButton, &QPushButton::clicked, this, &TFCreateExam::BitBtn28Click);
    connect(Panel8, &PictureTool::uploadRequested, this, &TFCreateExam::BitBtn29Click);
    connect(Panel8, &PictureTool::pictureDoubleClicked, this, &TFCreateExam::Image1DblClick);

    Panel10 = new BankSearchPanel(m_context, Memo2, this);
    // A function rather than a value, so the search reads the paper number as it stands when
    // needed, not as it was at construction.
    Panel10->paperId = [this] { return Edit1->text(); };
    connect(Panel10->AddButton, &QPushButton::clicked, this, &TFCreateExam::AddTickedClick);
    connect(Panel10, &BankSearchPanel::operation, this, &TFCreateExam::operation);
    connect(Panel10, &BankSearchPanel::operationsCleared, Memo1, &QPlainTextEdit::clear);
    // A new listing drops the picture on show and fills the item fields again, so neither is left
    // over from before the search.
    connect(Panel10, &BankSearchPanel::listed, this, [this] {
        Panel8->clearPicture();
        ItemMoved();
    });
    // Ticked items that were added reach the staging step through BankItemsAdded.
    connect(Panel10, &BankSearchPanel::itemsAdded, this, &TFCreateExam::BankItemsAdded);

    Panel9 = new ImportPanel(m_context, this);
    // The import panel has no symbol table of its own and asks this page to show the shared one.
    connect(Panel9, &ImportPanel::symbolsRequested, this, &TFCreateExam::BitBtn17Click);
    connect(Panel9, &ImportPanel::uploaded, this, &TFCreateExam::ItemMoved);

    Panel7 = new QGroupBox(QStringLiteral("試題列表"), this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    DBGrid2 = DataGridColumns::view(QStringLiteral("DBGrid2"), QStringLiteral("試題列表"), Panel7);
    DBGrid2->setStyleSheet(
        QStringLiteral("QTableView:!focus { selection-background-color: silver; selection-color: red; }"));
    m_stagedModel = new DataSetModel(m_context.module.CDSTempExam, this);
    m_stagedGrid = new DataGridColumns(m_stagedModel,
                                       {{QStringLiteral("id"), QStringLiteral("試題編號")},
                                        {QStringLiteral("question"), QStringLiteral("題目")},
                                        {QStringLiteral("ChoiceA"), QStringLiteral("A")},
                                        {QStringLiteral("ChoiceB"), QStringLiteral("B")},
                                        {QStringLiteral("ChoiceC"), QStringLiteral("C")},
                                        {QStringLiteral("ChoiceD"), QStringLiteral("D")},
                                        {QStringLiteral("Answer"), QStringLiteral("答案")},
                                        {QStringLiteral("score"), QStringLiteral("配分")},
                                        {QStringLiteral("isimage"), QStringLiteral("圖形編號")},
                                        {QStringLiteral("Category"), QStringLiteral("類型")}},
                                       QColor(Qt::lightGray), QColor(0xff, 0xff, 0xe0), this);
    DBGrid2->setModel(m_stagedGrid);
    // Moves the model's current row to the clicked line; the item fields follow through the data
    // set signals connected below.
    connect(DBGrid2, &QTableView::clicked, this,
            [this](const QModelIndex &index) { m_stagedModel->setCurrentRow(index.row()); });
    BitBtn31 = namedButton(QStringLiteral("排序檢視重複題"), QStringLiteral("BitBtn31"), Panel7);
    BitBtn31->setAccessibleName(QStringLiteral("列表排序檢視重複題"));
    BitBtn32 = namedButton(QStringLiteral("刪題"), QStringLiteral("BitBtn32"), Panel7);
    Edit4 = named<QLineEdit>(QStringLiteral("Edit4"), Panel7);
    // This prompt is the field's actual text, so BitBtn32Click passes it on as it is unless the
    // user replaces it.
    Edit4->setText(QStringLiteral("刪題題號"));
    Edit4->setAccessibleName(QStringLiteral("刪題題號"));
    Edit4->setMinimumWidth(90);
    BitBtn33 = namedButton(QStringLiteral("關閉"), QStringLiteral("BitBtn33"), Panel7);
    BitBtn33->setAccessibleName(QStringLiteral("關閉試題列表"));
    Label23 = new QLabel(Panel7);
    Label23->setObjectName(QStringLiteral("Label23"));
    auto *list = new QVBoxLayout(Panel7);
    list->addWidget(Label23);
    list->addWidget(DBGrid2);
    auto *listButtons = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{BitBtn31, Edit4, BitBtn32, BitBtn33})
        listButtons->addWidget(w);
    list->addLayout(listButtons);
    connect(BitBtn31, &QPushButton::clicked, this, &TFCreateExam::BitBtn31Click);
    connect(BitBtn32, &QPushButton::clicked, this, &TFCreateExam::BitBtn32Click);
    connect(BitBtn33, &QPushButton::clicked, this, &TFCreateExam::BitBtn33Click);

    // Both data sets are watched from the start, but which one is being edited changes at run
    // time. The test therefore runs at each signal and ignores the set that is not on show.
    for (ClientDataSet *items : {m_context.module.CDSTempExam, m_context.module.CDSExamitem}) {
        connect(items, &ClientDataSet::currentChanged, this, [this, items] {
            if (&m_items.editedItems() == items)
                ItemMoved();
        });
        connect(items, &ClientDataSet::dataReset, this, [this, items] {
            if (&m_items.editedItems() == items)
                ItemMoved();
        });
    }
}

// Sets the starting state once, at the end of construction: no custom setting begun, no scores,
// the optional panels hidden. What must be renewed at each activation is in FormActivate.
void TFCreateExam::FormCreate()
{
    TCM1 &module = m_context.module;
    SelfCheck = 0;
    Panel10->Checked = 0;
    module.ScoreC = module.ScoreF = module.ScoreA = 0;
    // The page is laid out for 1152 by 864; done switches to 1024 by 768 on leaving.
    m_context.workstation.setDisplayMode(1152, 864);
    DateTimePicker1->setDate(m_context.workstation.currentDateTime().date());
    Panel2->hide();
    Panel3->hide();
    Panel4->hide();
    Panel5->hide();
    Panel6->hide();
    Panel7->hide();
    // The options come after a new setting: BitBtn2Click enables this button once a course can be
    // chosen.
    BitBtn3->setEnabled(false);
    BitBtn9->hide();
    ListBox1->hide();
    fillCourses();
}

// Year and term get a single entry each. Serials and names are filled from the same reading and
// must keep the same order, since the two boxes are linked by index.
void TFCreateExam::fillCourses()
{
    QString failure;
    const ExamDefinition::Courses courses = m_definition.readCourses(&failure);
    ComboBox1->clear();
    ComboBox1->addItem(QString::number(courses.year));
    ComboBox2->clear();
    ComboBox2->addItem(QString::number(courses.semester));
    ComboBox3->clear();
    ComboBox3->addItems(courses.serials);
    ComboBox4->clear();
    ComboBox4->addItems(courses.names);
    // addItems has selected the first course in both boxes; -1 leaves the choice to the user.
    ComboBox3->setCurrentIndex(-1);
    ComboBox4->setCurrentIndex(-1);
}

void TFCreateExam::showEvent(QShowEvent *event)
{
    ActivatedDialog::showEvent(event);
    FormShow();
}

// A negative count means failure and is not reported here. FormActivate lists again through
// BitBtn1Click, which shows the reason.
void TFCreateExam::FormShow()
{
    QString failure;
    if (m_definition.listMyExams(&failure) >= 0)
        DBGrid1CellClick();
}

// BitBtn1Click may show the paper view, so it has to run before Panel4 is hidden below. The other
// lines bring back controls that earlier work may have disabled, such as the grid after stored
// items were opened.
void TFCreateExam::FormActivate()
{
    BitBtn1Click();
    setWindowTitle(QStringLiteral("教師命題頁面 |  使用者: ") + m_context.module.UserName +
                   QStringLiteral(" | ") + QStringLiteral("  職號: ") + m_context.module.UserID);
    DBGrid1->setEnabled(true);
    for (QPushButton *b : {NavFirst, NavPrior, NavNext, NavLast, BitBtn28, BitBtn29, BitBtn30})
        b->setEnabled(true);
    Panel6->show();
    Panel8->hide();
    Panel4->hide();
    Memo1->appendPlainText(QStringLiteral("可以對試卷屬性進行資料編輯!"));
}

QString TFCreateExam::paperView() const
{
    return Memo3->toPlainText();
}

QString TFCreateExam::operationText() const
{
    return Memo1->toPlainText();
}

// Adds a heading, the caption of the command and, when there is one, a detail line to the log in
// Memo1.
void TFCreateExam::operation(const QString &caption, const QString &detail)
{
    Memo1->appendPlainText(QStringLiteral(" 操作訊息:"));
    Memo1->appendPlainText(caption);
    if (!detail.isEmpty())
        Memo1->appendPlainText(detail);
}

// Text that is not a number leaves Examid at its last value, so clearing the field does not
// deselect the exam. Typing is followed digit by digit: 123 sets 1, then 12, then 123.
void TFCreateExam::Edit1Change()
{
    bool isNumber = false;
    const int examid = Trim(Edit1->text()).toInt(&isNumber);
    if (isNumber)
        m_context.module.Examid = examid;
}

// A negative count is a failure and ends here with its message. With 0 exams the paper view is
// hidden, as there is no row to show.
void TFCreateExam::BitBtn1Click()
{
    QString failure;
    const int count = m_definition.listMyExams(&failure);
    if (count < 0) {
        ShowMessageIfAny(failure);
        return;
    }
    if (count == 0)
        Panel4->hide();
    else
        showPaperView();
    operation(BitBtn1->text(), QStringLiteral("資料筆數: %1 筆").arg(count));
}

// Sorting can change which exam is current, so the paper view is hidden rather than left showing
// another one.
void TFCreateExam::ComboBox8Change()
{
    if (!m_context.module.CDSXumexamid->isActive())
        return;
    Panel4->hide();
    m_definition.sortExams(ComboBox8->currentIndex());
    operation(QStringLiteral("試卷排序"), ComboBox8->currentText());
}

void TFCreateExam::setSettingControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox2, DateTimePicker1, ComboBox1, ComboBox3,
                                                       ComboBox4, ComboBox5, ComboBox6, ComboBox7})
        w->setEnabled(enabled);
}

// Prepares the setting area for a new exam. The exam list must be open first, since the new exam
// is added to it.
void TFCreateExam::BitBtn2Click()
{
    if (!m_context.module.CDSXumexamid->isActive()) {
        ShowMessage(QStringLiteral("請先開啟你的試卷資料庫!"));
        return;
    }
    // Selecting entry 0 serves as the test that there is a course at all; the loop below sets the
    // box back to unchosen. With an empty list the index is -1 and the reset is skipped.
    ComboBox4->setCurrentIndex(ComboBox4->count() > 0 ? 0 : -1);
    if (ComboBox4->currentIndex() == 0) {
        ShowMessage(QStringLiteral("設定完考試科目, 類型... 後，請再按 [其它設定] 來產生新試卷編號!"));
        BitBtn4->setEnabled(false);
        BitBtn2->setEnabled(true);
        // Examid keeps its number, since Edit1Change ignores an empty text.
        Edit1->clear();
        ComboBox1->setCurrentIndex(0);
        ComboBox2->setCurrentIndex(0);
        for (QComboBox *box : {ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7, ComboChoice, ComboFill,
                               ComboAns, ComboEmail, ComboCheck}) {
            // Takes back the editable state that selectOrShow may have set while an existing exam
            // was on show.
            box->setEditable(false);
            box->setCurrentIndex(-1);
        }
        Panel10->clearJoiners();
        ListBox1->clear();
        DateTimePicker1->setDate(m_context.workstation.currentDateTime().date());
        BitBtn3->setEnabled(true);
    }
    setSettingControlsEnabled(true);
}

// Collects the settings as indexes and texts, where -1 or an empty string means not chosen. Year
// and term are not filled in here, unlike in customSetting.
ExamSetting TFCreateExam::mainSetting() const
{
    ExamSetting s;
    s.courseSerial = chosenText(ComboBox3);
    s.courseName = chosenText(ComboBox4);
    s.examType = chosenText(ComboBox5);
    s.date = DateTimePicker1->date();
    s.slotIndex = chosen(ComboBox6);
    s.durationIndex = chosen(ComboBox7);
    s.choiceQuiz = chosen(ComboChoice);
    s.fillQuiz = chosen(ComboFill);
    s.ansQuiz = chosen(ComboAns);
    s.email = chosen(ComboEmail);
    s.examCheck = chosen(ComboCheck);
    return s;
}

// The counterpart for a custom exam: the course name is free text, and year and term are read from
// the boxes, with -1 for an unchosen one.
ExamSetting TFCreateExam::customSetting() const
{
    ExamSetting s;
    s.courseSerial = chosenText(ComboBox13);
    s.courseName = Edit3->text();
    s.examType = chosenText(ComboBox14);
    s.date = DateTimePicker2->date();
    s.slotIndex = chosen(ComboBox15);
    // An index into the list made with durations(true), not the one mainSetting refers to.
    s.durationIndex = chosen(ComboBox16);
    s.year = ComboBox11->currentIndex() < 0 ? -1 : ComboBox11->currentText().toInt();
    s.semester = ComboBox12->currentIndex() < 0 ? -1 : ComboBox12->currentText().toInt();
    s.choiceQuiz = chosen(ComboSelfChoice);
    s.fillQuiz = chosen(ComboSelfFill);
    s.ansQuiz = chosen(ComboSelfAns);
    s.email = chosen(ComboSelfEmail);
    s.examCheck = chosen(ComboSelfCheck);
    return s;
}

// The options open even when a setting is missing; the message tells the user what still has to be
// chosen.
void TFCreateExam::BitBtn3Click()
{
    Panel2->show();
    ShowMessageIfAny(ExamDefinition::missingSetting(mainSetting()));
}

void TFCreateExam::enableKinds(bool choice, bool fill, bool ans)
{
    BitBtn12->setEnabled(choice);
    BitBtn15->setEnabled(fill);
    BitBtn16->setEnabled(ans);
}

// Creates the exam from the main settings. A declined question ends silently, another failure
// shows its message, and in both cases the settings stay open to be changed.
void TFCreateExam::BitBtn20Click()
{
    const ExamDefinition::Created created = m_definition.createMainExam(mainSetting(), confirm);
    if (created.step == ExamDefinition::Declined)
        return;
    if (created.step != ExamDefinition::Done) {
        ShowMessageIfAny(created.message);
        return;
    }
    // The exam now exists, so its settings are locked until a new one is begun.
    setSettingControlsEnabled(false);
    // The flags are read from the current row, so this relies on the created exam being the
    // current one.
    const ClientDataSet &exam = *m_context.module.CDSXumexamid;
    // Also makes the new exam the session's, through Edit1Change; the item commands below depend
    // on that.
    Edit1->setText(QString::number(created.examid));
    enableKinds(exam.integer(QStringLiteral("ChoiceQuiz")) == 1,
                exam.integer(QStringLiteral("FillQuiz")) == 1, exam.integer(QStringLiteral("AnsQuiz")) == 1);
    BitBtn24->setEnabled(true);
    BitBtn25->setEnabled(true);
    BitBtn9->show();
    operation(BitBtn20->text(), created.message);
    Panel2->hide();
    Panel6->show();
    DBGrid1->setEnabled(true);
}

// The first call fills the panel and raises SelfCheck. Later calls only show it, so entries
// already made are kept.
void TFCreateExam::BitBtn4Click()
{
    if (!m_context.module.CDSXumexamid->isActive()) {
        ShowMessage(QStringLiteral("請先開啟你的試卷資料庫!"));
        return;
    }
    Panel3->show();
    if (SelfCheck != 0)
        return;
    BitBtn4->setEnabled(true);
    BitBtn2->setEnabled(false);
    const int year = m_context.module.ExamYear;
    ComboBox11->clear();
    // Offers the year before and the year after as well: 112 gives 111, 112 and 113.
    ComboBox11->addItems({QString::number(year - 1), QString::number(year), QString::number(year + 1)});
    ComboBox11->setCurrentIndex(-1);
    ComboBox12->clear();
    ComboBox12->addItems({QStringLiteral("1"), QStringLiteral("2")});
    ComboBox12->setCurrentIndex(-1);
    Edit3->clear();
    ComboBox13->clear();
    // A custom exam has no course serial, so the tick count fills that place. The box is disabled
    // below so that the number cannot be changed.
    ComboBox13->addItem(QString::number(m_context.workstation.tickCount()));
    ComboBox13->setCurrentIndex(0);
    ComboBox13->setEnabled(false);
    DateTimePicker2->setDate(m_context.workstation.currentDateTime().date());
    for (QComboBox *box : {ComboSelfChoice, ComboSelfFill, ComboSelfAns, ComboSelfEmail, ComboSelfCheck})
        box->setCurrentIndex(-1);
    ++SelfCheck;
}

// On success the new number goes into Edit1, which also sets Examid. A declined question leaves
// the panels as they are, whereas a refusal shows its message and the item panel too.
void TFCreateExam::BitBtn21Click()
{
    const ExamDefinition::Created created = m_definition.createCustomExam(customSetting(), confirm);
    if (created.step == ExamDefinition::Done) {
        Edit1->setText(QString::number(created.examid));
        BitBtn24->setEnabled(true);
        BitBtn25->setEnabled(true);
        BitBtn9->show();
        operation(QStringLiteral("新增試卷"), created.message);
        Panel3->hide();
    } else {
        ShowMessageIfAny(created.message);
    }
    if (created.step != ExamDefinition::Declined)
        Panel6->show();
}

// Copies the current exam row into the setting area. Nothing happens on a closed or empty list,
// and a row without a positive number only sets the three command buttons.
void TFCreateExam::fillSettingArea()
{
    const ClientDataSet &exam = *m_context.module.CDSXumexamid;
    if (!exam.isActive() || exam.isEmpty())
        return;
    BitBtn13->setEnabled(exam.integer(QStringLiteral("ChoiceQuiz")) == 1);
    BitBtn15->setEnabled(exam.integer(QStringLiteral("FillQuiz")) == 1);
    BitBtn16->setEnabled(exam.integer(QStringLiteral("AnsQuiz")) == 1);
    const int examid = exam.integer(QStringLiteral("examid"));
    if (examid <= 0)
        return;
    // Filling the field also sets the session's Examid, so moving through the exams changes the
    // exam that the item commands work on.
    Edit1->setText(QString::number(examid));
    selectOrShow(ComboBox1, exam.text(QStringLiteral("examyear")));
    selectOrShow(ComboBox2, exam.text(QStringLiteral("Semester")));
    // Serial, name and type are trimmed before the search, because findText looks for the exact
    // text and trailing blanks would make a listed value seem unlisted.
    selectOrShow(ComboBox3, Trim(exam.text(QStringLiteral("CourseID"))));
    selectOrShow(ComboBox4, Trim(exam.text(QStringLiteral("coursename"))));
    selectOrShow(ComboBox5, Trim(exam.text(QStringLiteral("examtype"))));
    const QDateTime examdate = exam.value(QStringLiteral("examdate")).toDateTime();
    DateTimePicker1->setDate(examdate.date());
    ComboBox6->setEditable(false);
    // The time slot is worked out from the time of day in examdate; the date part alone goes into
    // the picker.
    ComboBox6->setCurrentIndex(ExamSettingLists::slotIndexOf(examdate));
    const int examtime = exam.integer(QStringLiteral("examtime"));
    // The minutes are looked up in the same list ComboBox7 was filled from. If 47 is not offered
    // there, the box turns editable and shows "47 分".
    const int duration = ExamSettingLists::durationIndexOf(examtime, false);
    if (duration >= 0) {
        ComboBox7->setEditable(false);
        ComboBox7->setCurrentIndex(duration);
    } else {
        selectOrShow(ComboBox7, QStringLiteral("%1 分").arg(examtime));
    }
    // The stored flags serve directly as indexes into the no/yes list: 0 shows "否" and 1 shows
    // "是".
    ComboFill->setCurrentIndex(exam.integer(QStringLiteral("FillQuiz")));
    ComboAns->setCurrentIndex(exam.integer(QStringLiteral("AnsQuiz")));
    ComboChoice->setCurrentIndex(exam.integer(QStringLiteral("ChoiceQuiz")));
    ComboEmail->setCurrentIndex(exam.integer(QStringLiteral("email")));
    ComboCheck->setCurrentIndex(exam.integer(QStringLiteral("ExamCheck")));
}

// The settings of an existing exam are shown locked. The paper text is read again only when its
// panel is open, which spares a query on each move through the list.
void TFCreateExam::DBGrid1CellClick()
{
    fillSettingArea();
    setSettingControlsEnabled(false);
    if (Panel4->isVisible())
        showPaperView();
}

// Reads the current exam's paper, optionally sorted by one field, and marks the heading of the
// choice items. On failure the text shown before stays.
void TFCreateExam::showPaperView(const QString &sortField)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    const QString text = m_definition.currentPaperView(sortField, &failure);
    // Restored before a message can open, so the user does not answer it with a wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        ShowMessage(failure);
        return;
    }
    Memo3->setPlainText(text);
    Panel4->show();
    selectText(Memo3, QStringLiteral("選擇題"));
}

void TFCreateExam::BitBtn5Click()
{
    showPaperView();
    operation(BitBtn5->text(), {});
}

// Moves to the exam before and opens the paper view even when it was hidden, unlike the grid's
// navigator, which refreshes it only when visible.
void TFCreateExam::BitBtn6Click()
{
    ClientDataSet &exams = *m_context.module.CDSXumexamid;
    if (!exams.isActive())
        return;
    exams.prior();
    fillSettingArea();
    showPaperView();
}

// The counterpart of BitBtn6Click towards the end of the list.
void TFCreateExam::BitBtn7Click()
{
    ClientDataSet &exams = *m_context.module.CDSXumexamid;
    if (!exams.isActive())
        return;
    exams.next();
    fillSettingArea();
    showPaperView();
}

// The index goes straight into kItemSortFields, so index 0 sorts by Question; equal questions then
// stand next to each other. At -1 nothing is chosen and the view stays.
void TFCreateExam::ComboBox9Change()
{
    const int index = ComboBox9->currentIndex();
    if (index >= 0)
        showPaperView(kItemSortFields.at(index));
}

// Starts item writing afresh: the course lists are read again, and the stored items are closed
// before BitBtn12Click opens the items of the exam now in Edit1.
void TFCreateExam::BitBtn8Click()
{
    Panel4->hide();
    Panel10->Checked = 0;
    BitBtn2->setEnabled(true);
    BitBtn4->setEnabled(true);
    m_context.workstation.setDisplayMode(1152, 864);
    DateTimePicker1->setDate(m_context.workstation.currentDateTime().date());
    fillCourses();
    m_context.module.CDSExamitem->close();
    Label21->clear();
    BitBtn12Click();
}

// Shows a paper by its number together with the staff number of the teacher in charge; both go
// into the query. Either input that is not a number ends the command without a message.
void TFCreateExam::BitBtn9Click()
{
    const QString preset = QStringLiteral("****");
    const QString staff =
        InputBox(QStringLiteral("主負責老師職號驗證"), QStringLiteral("請輸入主負責老師職號"), preset);
    bool isNumber = false;
    const int creator = Trim(staff).toInt(&isNumber);
    // An answer equal to the preset counts as none given.
    if (staff == preset || !isNumber)
        return;
    MyExamid = InputBox(QStringLiteral("試卷編號驗證"), QStringLiteral("請輸入欲檢視之試卷編號"), QString());
    const int examid = Trim(MyExamid).toInt(&isNumber);
    if (Trim(MyExamid).isEmpty() || !isNumber)
        return;
    QString failure;
    const QString text = m_definition.otherTeachersPaper(examid, creator, &failure);
    ShowMessageIfAny(failure);
    Memo3->setPlainText(text);
    Panel4->show();
    selectText(Memo3, QStringLiteral("選擇題"));
}

// The score list goes into Memo2, the box the bank search also writes to. A message can accompany
// either outcome, but only a finished query is logged with its count.
void TFCreateExam::BitBtn10Click()
{
    const ExamDefinition::Scores scores = m_definition.scores(Edit1->text());
    if (scores.step == ExamDefinition::Done)
        Memo2->setPlainText(scores.listing);
    ShowMessageIfAny(scores.message);
    if (scores.step == ExamDefinition::Done)
        operation(BitBtn10->text(), QStringLiteral("資料筆數: %1 筆").arg(scores.count));
}

// Needs an open exam list and a paper number, and asks first because kinds not yet viewed would be
// missing from the sum.
void TFCreateExam::BitBtn11Click()
{
    if (!m_context.module.CDSXumexamid->isActive() || Trim(Edit1->text()).isEmpty())
        return;
    if (MessageDlg(QStringLiteral("選擇, 填充或問答須先檢視過後，試題總分核計才會正確!")) != Dialogs::Yes)
        return;
    // The enabled state of the three buttons tells which kinds the exam has, so changing when they
    // are enabled also changes what is totalled.
    const ExamDefinition::Totals totals =
        m_definition.totals(BitBtn12->isEnabled(), BitBtn15->isEnabled(), BitBtn16->isEnabled());
    if (totals.step != ExamDefinition::Done) {
        ShowMessageIfAny(totals.message);
        return;
    }
    // The totals go above the earlier log, and the message below then shows the whole text.
    Memo1->setPlainText(totals.lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + Memo1->toPlainText());
    ShowMessage(Memo1->toPlainText());
    // Back to the start, so the totals just put in front are in view before the first "總分" is
    // marked.
    QTextCursor start = Memo1->textCursor();
    start.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(start);
    selectText(Memo1, QStringLiteral("總分"));
}

// Opens the form for fill-in items, on condition that a number is entered and the current exam
// includes that kind.
void TFCreateExam::BitBtn15Click()
{
    if (Trim(Edit1->text()).isEmpty()) {
        ShowMessage(QStringLiteral("請填入試卷編號!"));
        return;
    }
    // Takes the number over again, because Examid may have been changed elsewhere since the field
    // was last edited, and the form opened next works on the session's exam.
    Edit1Change();
    if (m_context.module.CDSXumexamid->integer(QStringLiteral("FillQuiz")) != 1) {
        ShowMessage(QStringLiteral("填充題設定未符合!"));
        return;
    }
    // Lives on the stack: ShowModal returns only after the form is closed, and it is destroyed
    // right after.
    TFFill fill(this);
    ShowModal(fill);
}

// Same steps as BitBtn15Click, tested against AnsQuiz for the essay items.
void TFCreateExam::BitBtn16Click()
{
    if (Trim(Edit1->text()).isEmpty()) {
        ShowMessage(QStringLiteral("請填入試卷編號!"));
        return;
    }
    Edit1Change();
    if (m_context.module.CDSXumexamid->integer(QStringLiteral("AnsQuiz")) != 1) {
        ShowMessage(QStringLiteral("問答題設定未符合!"));
        return;
    }
    TFQuiz quiz(this);
    ShowModal(quiz);
}

void TFCreateExam::BitBtn17Click()
{
    Panel5->show();
}

void TFCreateExam::Label20Click()
{
    Panel5->LinkClick();
}

// The data sets belong to the module and outlive this form, so they are closed here. The filter is
// removed as well, or the next user of CDSExamitem would see only part of its rows.
void TFCreateExam::done(int result)
{
    ClientDataSet &items = *m_context.module.CDSExamitem;
    m_context.module.CDSXumexamid->close();
    items.setFiltered(false);
    items.setFilter(QString());
    items.close();
    m_context.module.CDSTempExam->close();
    m_context.workstation.setDisplayMode(1024, 768);
    QDialog::done(result);
}

// Choice items

ItemFields TFCreateExam::typedItem() const
{
    // Filled by position, so the order must match the members of ItemFields: question, the four
    // choices, answer, category, score and picture number.
    return {DBMemo1->toPlainText(), DBEditA->text(),     DBEditB->text(),
            DBEditC->text(),        DBEditD->text(),     DBComboAnswer->currentText(),
            DBEditCategory->text(), DBEditScore->text(), DBEditImage->text()};
}

// Returns whether the caller may leave the row: true when there is no row, nothing was changed or
// the write succeeded. False means the write was refused and the reason has been shown.
bool TFCreateExam::writeTypedItem()
{
    ClientDataSet &items = m_items.editedItems();
    if (!items.isActive() || items.isEmpty())
        return true;
    const ItemFields typed = typedItem();
    const ItemFields stored = ChoiceItems::fieldsOfCurrent(items);
    // The picture number is left out of the comparison because its field is read-only. Without a
    // difference no write takes place, so merely paging through items does not change them.
    if (typed.question == stored.question && typed.choicea == stored.choicea &&
        typed.choiceb == stored.choiceb && typed.choicec == stored.choicec &&
        typed.choiced == stored.choiced && typed.answer == stored.answer &&
        typed.category == stored.category && typed.score == stored.score)
        return true;
    const ChoiceItems::Result written = m_items.writeCurrent(typed);
    ShowMessageIfAny(written.message);
    return written.step == ChoiceItems::Done;
}

// Copies the current row of the edited data set into the fields and refreshes the position labels
// and the picture. It runs after moves, after commands and from the data set signals, so it may be
// called several times in a row.
void TFCreateExam::ItemMoved()
{
    const ClientDataSet &items = m_items.editedItems();
    const ItemFields fields = ChoiceItems::fieldsOfCurrent(items);
    // Tells ComboPictureChange that the box is being filled and not chosen by the user.
    m_showingItem = true;
    DBMemo1->setPlainText(fields.question);
    DBEditA->setText(fields.choicea);
    DBEditB->setText(fields.choiceb);
    DBEditC->setText(fields.choicec);
    DBEditD->setText(fields.choiced);
    // findText gives -1 for an answer outside the list, and qMax turns that into entry 0, the
    // empty one.
    DBComboAnswer->setCurrentIndex(qMax(0, DBComboAnswer->findText(fields.answer)));
    DBEditCategory->setText(fields.category);
    DBEditScore->setText(fields.score);
    DBEditImage->setText(fields.isimage);
    ComboPicture->setCurrentIndex(m_items.pictureShown(false) ? 1 : 0);
    m_showingItem = false;
    if (items.isActive() && m_items.staging())
        Label21->setText(
            QStringLiteral("目前在 %1 筆，共有 %2 筆").arg(items.recordNo()).arg(items.recordCount()));
    // The picture is fetched only for stored items. A picture number of 0 or less gives an empty
    // image, so the previous item's picture does not remain.
    if (items.isActive() && !m_items.staging()) {
        const int isimage = items.integer(QStringLiteral("isimage"));
        Panel8->setPicture(isimage > 0 ? PictureFetch(m_context).fetchStored(isimage, false) : QImage());
    }
    // The list's label is written only while its panel is open, so the panel has to be shown
    // before this method is called for it.
    if (Panel7->isVisible())
        Label23->setText(
            QStringLiteral("共有 %1 試題 / 目前在 %2  筆").arg(items.recordCount()).arg(items.recordNo()));
}

// Shows the main message first and then the further ones; empty messages are passed over.
void TFCreateExam::showAll(const Outcome<ChoiceItems::Step> &result, const QStringList &more)
{
    ShowMessageIfAny(result.message);
    for (const QString &message : more)
        ShowMessageIfAny(message);
}

// Opens the items of the exam in Edit1. The step that comes back decides the mode: Staging edits
// rows that are yet to be moved into the exam, Stored edits the exam's own items, and a refusal
// leaves the page as it is.
void TFCreateExam::BitBtn12Click()
{
    const ChoiceItems::Result opened = m_items.open(Edit1->text(), confirm);
    switch (opened.step) {
    case ChoiceItems::Staging:
        ListBox1->hide();
        BitBtn24->show();
        BitBtn25->show();
        BitBtn24->setEnabled(true);
        BitBtn25->setEnabled(true);
        BitBtn14->setEnabled(true);
        fillSettingArea();
        ShowMessage(opened.message);
        DBGrid1->setEnabled(true);
        Panel6->show();
        Memo1->appendPlainText(QStringLiteral("可以對試卷屬性進行資料編輯!"));
        Panel10->clearResults();
        Panel10->AddButton->setEnabled(true);
        ItemMoved();
        // Rows left from earlier staging are totalled at once; with none there is nothing to add
        // up.
        if (opened.count > 0)
            BitBtn23Click();
        break;
    case ChoiceItems::Stored:
        ShowMessage(opened.message);
        Label21->clear();
        // The exam list is locked while stored items are edited, so that the exam cannot change
        // under them. The staging commands do not apply in this mode.
        DBGrid1->setEnabled(false);
        BitBtn24->setEnabled(false);
        BitBtn25->setEnabled(false);
        Panel6->show();
        ItemMoved();
        Label22->setText(QStringLiteral("選擇題總分: ") + NumberText::twoDecimals(m_context.module.ScoreC));
        break;
    case ChoiceItems::Refused:
        ShowMessageIfAny(opened.message);
        return;
    // Other steps, such as a declined question, end without a message or a log entry.
    default:
        return;
    }
    operation(BitBtn12->text(), QStringLiteral("資料筆數: %1 筆").arg(opened.count));
}

// Stages what the fields hold. The window title then shows the question just stored, unless that
// text is empty.
void TFCreateExam::BitBtn24Click()
{
    const ChoiceItems::Result staged = m_items.stage(typedItem());
    showAll(staged, staged.messages);
    if (staged.step == ChoiceItems::Done) {
        if (!DBMemo1->toPlainText().isEmpty())
            setWindowTitle(DBMemo1->toPlainText());
        operation(BitBtn24->text(), QStringLiteral("資料筆數: %1 筆").arg(staged.count));
    }
}

void TFCreateExam::ComboPictureChange()
{
    if (m_showingItem)
        return;
    QString failure;
    if (!m_items.markPictureNeeded(ComboPicture->currentIndex() == 1, &failure))
        ShowMessageIfAny(failure);
    // Runs after a failure too, so the box falls back to what the row really holds.
    ItemMoved();
}

// stagedTotal leaves its sum in the module's ScoreC, from which the label is written.
void TFCreateExam::BitBtn23Click()
{
    const ChoiceItems::Result total = m_items.stagedTotal(Edit1->text());
    ShowMessageIfAny(total.message);
    if (total.step == ChoiceItems::Done) {
        Label22->setText(QStringLiteral("選擇題總分: ") + NumberText::twoDecimals(m_context.module.ScoreC));
        Label22->show();
        operation(BitBtn23->text(),
                  QStringLiteral("資料筆數: %1 筆").arg(m_context.module.CDSTempExam->recordCount()));
    }
}

// Gives the score in the field to all items after a question. The fields are filled again because
// the current row's score has changed as well.
void TFCreateExam::SameScoreClick()
{
    const ChoiceItems::Result same = m_items.sameScore(DBEditScore->text(), confirm);
    if (same.step == ChoiceItems::Done) {
        Label22->setText(QStringLiteral("選擇題總分: ") + NumberText::twoDecimals(m_context.module.ScoreC));
        ItemMoved();
    }
    ShowMessageIfAny(same.message);
    if (same.step == ChoiceItems::Done)
        operation(QStringLiteral("同配分"), QStringLiteral("資料筆數: %1 筆").arg(same.count));
}

void TFCreateExam::BitBtn13Click()
{
    if (Panel9->open())
        operation(BitBtn13->text(), {});
}

// Lists the items in the panel that takes the place of the paper view. On failure that view stays
// open.
void TFCreateExam::BitBtn14Click()
{
    Panel5->hide();
    Panel3->hide();
    const ChoiceItems::Result listed = m_items.listItems();
    ShowMessageIfAny(listed.message);
    if (listed.step != ChoiceItems::Done)
        return;
    Panel4->hide();
    Panel7->show();
    // Must follow show, since ItemMoved fills the list's label only while Panel7 is visible.
    ItemMoved();
    operation(BitBtn14->text(), QStringLiteral("資料筆數 %1 筆").arg(listed.count));
}

void TFCreateExam::BitBtn31Click()
{
    QString failure;
    if (!m_items.sortStagedByQuestion(&failure))
        ShowMessageIfAny(failure);
}

// Passes the field's text on unchecked; whether it names an item is decided in deleteStaged, whose
// message is shown.
void TFCreateExam::BitBtn32Click()
{
    const ChoiceItems::Result deleted = m_items.deleteStaged(Edit4->text());
    ShowMessageIfAny(deleted.message);
    if (deleted.step == ChoiceItems::Done)
        operation(BitBtn32->text(), QStringLiteral("資料筆數: %1 筆").arg(deleted.count));
}

// The panel closes even when closeList reports a failure, and the item fields are then filled
// again from the edited data set.
void TFCreateExam::BitBtn33Click()
{
    QString failure;
    if (!m_items.closeList(&failure))
        ShowMessageIfAny(failure);
    Panel7->hide();
    ItemMoved();
}

void TFCreateExam::BitBtn27Click()
{
    const ChoiceItems::Result found = m_items.pictureQuery();
    showAll(found, found.messages);
    if (found.step == ChoiceItems::Done)
        operation(BitBtn27->text(), QStringLiteral("資料筆數: %1 筆").arg(found.count));
}

// Moves the staged items into the exam. The typed text is written first, or the last change to the
// current item would be left behind.
void TFCreateExam::BitBtn25Click()
{
    if (!writeTypedItem())
        return;
    const ChoiceItems::Transfer moved = m_items.transfer(confirm);
    if (moved.step == ChoiceItems::Nothing)
        return;
    showAll(moved, moved.messages);
    // The list button stays usable only if the transfer was refused and the items are still
    // staged, so that the user can correct them and try again.
    if (moved.step != ChoiceItems::Refused || !m_items.staging())
        BitBtn14->setEnabled(false);
    if (moved.step != ChoiceItems::Done)
        return;
    Panel10->clearResults();
    Panel10->AddButton->setEnabled(false);
    ListBox1->clear();
    // These are the ids of stored items that still need a picture; BitBtn29Click takes one off
    // after each upload.
    for (int id : moved.pendingPictures)
        ListBox1->addItem(QString::number(id));
    ListBox1->setVisible(!moved.pendingPictures.isEmpty());
    if (!moved.pendingPictures.isEmpty())
        ListBox1->setCurrentRow(0);
    // Appending works on staged rows only, and from here on the stored items are edited.
    ItemInsert->setEnabled(false);
    ItemMoved();
    if (!moved.pendingPictures.isEmpty()) {
        // Row 0 was selected above, so this places the stored items on the first one that needs a
        // picture before the picture tool opens.
        ListBox1Click();
        BitBtn30Click();
    }
    operation(BitBtn25->text(), QStringLiteral("共計 %1 筆試題需加入圖片").arg(moved.pendingPictures.size()));
}

// Shows the stored paper of the exam just worked on, after checkStoredPaper has agreed.
void TFCreateExam::BitBtn26Click()
{
    const ChoiceItems::Result checked = m_items.checkStoredPaper();
    if (checked.step != ChoiceItems::Done) {
        ShowMessageIfAny(checked.message);
        return;
    }
    // Kept aside before the exam list is read again, because the cursor may afterwards stand on
    // another exam; locate then goes back to this one.
    const int examid = m_context.module.Examid;
    BitBtn1Click();
    if (m_context.module.CDSXumexamid->locate(QStringLiteral("Examid"), {examid})) {
        fillSettingArea();
        showPaperView();
    }
}

// Moves the stored items to the id in the selected line. A closed data set or an empty selection
// is ignored, as this is also called directly by BitBtn25Click.
void TFCreateExam::ListBox1Click()
{
    ClientDataSet &items = *m_context.module.CDSExamitem;
    if (items.isActive() && ListBox1->currentItem())
        items.locate(QStringLiteral("id"), {ListBox1->currentItem()->text().toInt()});
}

// Pictures

void TFCreateExam::BitBtn28Click()
{
    // Pictures go with stored items: while items are staged and the stored set is closed, there is
    // no row to attach one to.
    if (m_items.staging() && !m_context.module.CDSExamitem->isActive()) {
        ShowMessage(QStringLiteral("目前編輯模式不能加入圖形!"));
        return;
    }
    Panel8->show();
    Panel8->raise();
    Panel8->SelectClick();
}

// Uploads the picture in the tool, started either by the panel's button or by the tool's own
// request, so the check for staged items is repeated here.
void TFCreateExam::BitBtn29Click()
{
    if (m_items.staging() && !m_context.module.CDSExamitem->isActive()) {
        ShowMessage(QStringLiteral("目前編輯模式不能加入圖形!"));
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const PictureUpload::Result uploaded = m_upload.upload(PictureUpload::SettingPage, Panel8->picture());
    // Restored before the messages, whatever the outcome of the upload.
    QGuiApplication::restoreOverrideCursor();
    ShowMessageIfAny(uploaded.message);
    if (uploaded.step != PictureUpload::Done)
        return;
    Panel8->clearPicture();
    for (const QString &message : uploaded.messages)
        ShowMessage(message);
    // The flag keeps the program's own change of the box from being taken for the user's choice.
    m_showingItem = true;
    ComboPicture->setCurrentIndex(1);
    m_showingItem = false;
    DBEditImage->setText(QString::number(uploaded.id));
    // This item now has its picture. takeItem hands the list entry over to the caller, which
    // therefore has to delete it.
    if (QListWidgetItem *pending = ListBox1->currentItem())
        delete ListBox1->takeItem(ListBox1->row(pending));
    if (ListBox1->count() == 0)
        ListBox1->clear();
}

void TFCreateExam::BitBtn30Click()
{
    Panel8->clearPicture();
    // Placed near the lower right corner: on a page of 1152 by 864 the tool stands at 742, 284
    // with a size of 400 by 500.
    Panel8->setGeometry(width() - 400 - 10, height() - 500 - 80, 400, 500);
    Panel5->hide();
    Panel8->show();
    Panel8->raise();
    operation(BitBtn30->text(), {});
}

// Switches between two sizes. A tool wider than 599 shrinks to 400 by 500 near the corner, a
// narrower one grows to 1024 by 768 from the top left; without a picture nothing happens.
void TFCreateExam::Image1DblClick()
{
    if (Panel8->picture().isNull())
        return;
    if (Panel8->width() > 599)
        Panel8->setGeometry(width() - 400 - 30, height() - 500 - 80, 400, 500);
    else
        Panel8->setGeometry(0, 0, 1024, 768);
}

// Bank search

void TFCreateExam::AddTickedClick()
{
    // Adding rows moves the current one, so the typed text is saved first; if that is refused,
    // nothing is added.
    if (!writeTypedItem())
        return;
    // The position label is hidden while the rows are being added, since ItemMoved may rewrite it
    // repeatedly in that time.
    Label21->hide();
    Panel10->AddClick();
    Label21->show();
}

// The fields have to be filled from the current row first, because BitBtn24Click stages what they
// show. In the other order it would write the text of the item shown before.
void TFCreateExam::BankItemsAdded()
{
    ItemMoved();
    BitBtn24Click();
}
