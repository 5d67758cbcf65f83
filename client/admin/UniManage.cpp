#include "UniManage.h"

#include "AnswerKeyListing.h"
#include "AuthoringSelection.h"
#include "BankCode.h"
#include "ClientModuleUnit1.h"
#include "DataSetModel.h"
#include "DayListing.h"
#include "DayPrintout.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalRunner.h"
#include "ExamGrid.h"
#include "ExamGridModel.h"
#include "ExamTimeChange.h"
#include "forms/AccessibleNames.h"
#include "forms/HeaderSorting.h"
#include "forms/NamedWidgets.h"
#include "ManageActivation.h"
#include "ManageLeaving.h"
#include "PaperDocument.h"
#include "settings/Settings.h"
#include "UniExamImage.h"
#include "UniExamMonitor.h"
#include "UniFChoice.h"
#include "UniQuiz.h"
#include "UnitFill.h"
#include "workstation/Workstation.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

// Zero-based column of the grid model. It must follow the model's column order, or the pick list
// opens on another field.
constexpr int kOpenColumn = 7;

// The pick list of "開放否", and the selected cell yellow with bold red text while the grid has
// the focus.
class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        if (index.column() != kOpenColumn)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *pick = new QComboBox(parent);
        // No further override is needed to load and store the choice: the base delegate reads and
        // writes an editor through its user property, which for a combo box is the current text.
        pick->addItems(ExamGrid::openPickList());
        pick->setAccessibleName(QStringLiteral("開放否"));
        return pick;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        // Needs both the selection and the focus, so the cell returns to the normal style as soon
        // as the focus moves to a button or an open editor.
        if (!(option.state & QStyle::State_Selected) || !view || !view->hasFocus()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The base paint is skipped on this path, so the background has to be filled here before
        // the text is drawn.
        painter->fillRect(option.rect, Qt::yellow);
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(Qt::red);
        // The text keeps 3 pixels clear of the left and right cell edges.
        painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          index.data().toString());
    }
};

// Buttons stand from left to right in the order of the calls. The parent owns the button; the row
// only places it.
QToolButton *navigatorButton(const QString &caption, QWidget *parent, QHBoxLayout *row)
{
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setAccessibleName(caption);
    row->addWidget(button);
    return button;
}

bool askYes(const QString &question)
{
    // Any answer other than Yes counts as a refusal. The use cases receive this function as their
    // confirmation callback.
    return MessageDlg(question, Dialogs::Confirmation) == Dialogs::Yes;
}

} // namespace

TFManage::TFManage(QWidget *parent)
    : QDialog(parent, Qt::Window), DBGrid1(new QTableView(this)), DBNavigator1(new QWidget(this)),
      Label1(new QLabel(this)), ComboBox1(new QComboBox(this)), DateTimePicker3(new QDateEdit(this)),
      BitBtn12(namedButton(QStringLiteral("近期考試資料"), "BitBtn12", this)),
      BitBtn13(namedButton(QStringLiteral("列印考試資料"), "BitBtn13", this)),
      BitBtn14(namedButton(QStringLiteral("考場監看"), "BitBtn14", this)), Panel1(new QWidget(this)),
      BitBtn1(namedButton(QStringLiteral("檢視選擇題"), "BitBtn1", Panel1)),
      BitBtn2(namedButton(QStringLiteral("檢視填充題"), "BitBtn2", Panel1)),
      BitBtn3(namedButton(QStringLiteral("檢視問答題"), "BitBtn3", Panel1)),
      BitBtn4(namedButton(QStringLiteral("檢視圖形庫"), "BitBtn4", Panel1)),
      BitBtn5(namedButton(QStringLiteral("製作試卷(Word)*"), "BitBtn5", Panel1)),
      BitBtn6(namedButton(QStringLiteral("考生應試"), "BitBtn6", Panel1)), PopupMenu1(new QMenu(this)),
      DateTimePicker1(new QDateEdit(this)), DateTimePicker2(new QTimeEdit(this)),
      BitBtn7(namedButton(QStringLiteral("修改考試時間"), "BitBtn7", this)),
      Label2(new QLabel(QStringLiteral("試務解碼"), this)), Edit1(new QLineEdit(this)),
      BitBtn8(namedButton(QStringLiteral("題庫碼"), "BitBtn8", this)), Panel2(new QFrame(this)),
      Memo1(new QPlainTextEdit(Panel2)), BitBtn9(namedButton(QStringLiteral("關   閉"), "BitBtn9", Panel2)),
      Panel3(new QFrame(this)), Label3(new QLabel(Panel3)),
      BitBtn10(namedButton(QStringLiteral("關   閉"), "BitBtn10", Panel3)),
      BitBtn11(namedButton(QStringLiteral("離 開"), "BitBtn11", this)),
      m_grid(new ExamGridModel(UseCaseContext::current().module.CDSXumexamid, this))
{
    setObjectName(QStringLiteral("FManage"));
    setAccessibleName(QStringLiteral("系統設定頁面"));
    resize(1100, 720);

    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("試卷資料"));
    DBGrid1->setModel(m_grid);
    sortByHeaderClick(DBGrid1);
    DBGrid1->setItemDelegate(new GridDelegate(DBGrid1));
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setToolTip(ExamGrid::hint());
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setAccessibleName(QStringLiteral("欄位"));
    DBGrid1->verticalHeader()->setAccessibleName(QStringLiteral("筆次"));
    for (QAbstractButton *corner : DBGrid1->findChildren<QAbstractButton *>())
        corner->setAccessibleName(QStringLiteral("全選"));
    connect(m_grid, &ExamGridModel::editRefused, this, [](const QString &message) { ShowMessage(message); });
    connect(m_grid->dataSetModel(), &DataSetModel::currentRowChanged, this, &TFManage::DataSource1DataChange);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_grid->dataSetModel()->setCurrentRow(current.row());
            });

    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto *navigator = new QHBoxLayout(DBNavigator1);
    navigator->setContentsMargins(0, 0, 0, 0);
    NavFirst = navigatorButton(QStringLiteral("第一筆"), DBNavigator1, navigator);
    NavPrior = navigatorButton(QStringLiteral("上一筆"), DBNavigator1, navigator);
    NavNext = navigatorButton(QStringLiteral("下一筆"), DBNavigator1, navigator);
    NavLast = navigatorButton(QStringLiteral("最後一筆"), DBNavigator1, navigator);
    NavDelete = navigatorButton(QStringLiteral("刪除"), DBNavigator1, navigator);
    NavEdit = navigatorButton(QStringLiteral("編輯"), DBNavigator1, navigator);
    NavPost = navigatorButton(QStringLiteral("存入"), DBNavigator1, navigator);
    NavApply = navigatorButton(QStringLiteral("更新至伺服器"), DBNavigator1, navigator);
    ClientDataSet *exams = m_grid->dataSetModel()->dataSet();
    connect(NavFirst, &QToolButton::clicked, this, [exams] { exams->first(); });
    connect(NavPrior, &QToolButton::clicked, this, [exams] { exams->prior(); });
    connect(NavNext, &QToolButton::clicked, this, [exams] { exams->next(); });
    connect(NavLast, &QToolButton::clicked, this, [exams] { exams->last(); });
    connect(NavDelete, &QToolButton::clicked, this, &TFManage::NavDeleteClick);
    connect(NavEdit, &QToolButton::clicked, this, [exams] {
        if (!exams->isEmpty())
            exams->edit();
    });
    connect(NavPost, &QToolButton::clicked, this, [exams] {
        if (exams->state() != ClientDataSet::State::Browse && !exams->post())
            ShowMessage(exams->lastError());
    });
    connect(NavApply, &QToolButton::clicked, this, &TFManage::NavApplyClick);

    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(ExamGrid::sortEntries());
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setPlaceholderText(QStringLiteral("排序"));
    ComboBox1->setAccessibleName(QStringLiteral("排序"));
    connect(ComboBox1, &QComboBox::activated, this, &TFManage::ComboBox1Change);
    DateTimePicker3->setObjectName(QStringLiteral("DateTimePicker3"));
    DateTimePicker3->setCalendarPopup(true);
    DateTimePicker3->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    DateTimePicker3->setAccessibleName(QStringLiteral("考試日期"));
    connect(DateTimePicker3, &QDateEdit::dateChanged, this, &TFManage::DateTimePicker3Change);
    connect(BitBtn12, &QPushButton::clicked, this, &TFManage::BitBtn12Click);
    connect(BitBtn13, &QPushButton::clicked, this, &TFManage::BitBtn13Click);
    connect(BitBtn14, &QPushButton::clicked, this, &TFManage::BitBtn14Click);

    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *bottom = new QHBoxLayout(Panel1);
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6})
        bottom->addWidget(b);
    connect(BitBtn1, &QPushButton::clicked, this, &TFManage::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFManage::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFManage::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFManage::BitBtn4Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFManage::BitBtn6Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFManage::BitBtn5Click);
    BitBtn5->setToolTip(QStringLiteral("按右鍵有更多使用功能"));
    N1 = PopupMenu1->addAction(QStringLiteral("檢視答案"));
    N2 = PopupMenu1->addAction(QStringLiteral("試卷版本"));
    connect(N1, &QAction::triggered, this, &TFManage::N1Click);
    connect(N2, &QAction::triggered, this, &TFManage::N2Click);
    for (QWidget *owner : {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(BitBtn5)}) {
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(owner, &QWidget::customContextMenuRequested, this,
                [this, owner](const QPoint &at) { PopupMenu1->popup(owner->mapToGlobal(at)); });
    }

    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    DateTimePicker1->setAccessibleName(QStringLiteral("考試日期"));
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setDisplayFormat(QStringLiteral("HH:mm"));
    DateTimePicker2->setAccessibleName(QStringLiteral("考試時刻"));
    connect(BitBtn7, &QPushButton::clicked, this, &TFManage::BitBtn7Click);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: red; }"));
    AccessibleNames::label(Label2, Edit1);
    connect(BitBtn8, &QPushButton::clicked, this, &TFManage::BitBtn8Click);

    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setAutoFillBackground(true);
    auto *listing = new QVBoxLayout(Panel2);
    listing->addWidget(Memo1);
    listing->addWidget(BitBtn9, 0, Qt::AlignRight);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setAccessibleName(QStringLiteral("資料清單"));
    Memo1->viewport()->installEventFilter(this);
    connect(BitBtn9, &QPushButton::clicked, this, &TFManage::BitBtn9Click);
    Panel2->hide();
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3->setAutoFillBackground(true);
    auto *code = new QVBoxLayout(Panel3);
    Label3->setObjectName(QStringLiteral("Label3"));
    code->addWidget(Label3);
    code->addWidget(BitBtn10, 0, Qt::AlignRight);
    connect(BitBtn10, &QPushButton::clicked, this, &TFManage::BitBtn10Click);
    Panel3->resize(260, 110);
    Panel3->hide();
    connect(BitBtn11, &QPushButton::clicked, this, &TFManage::BitBtn11Click);

    auto *top = new QHBoxLayout;
    top->addWidget(DBNavigator1);
    top->addWidget(Label1, 1);
    top->addWidget(AccessibleNames::captionFor(QStringLiteral("排序"), ComboBox1));
    top->addWidget(ComboBox1);
    top->addWidget(DateTimePicker3);
    top->addWidget(BitBtn12);
    top->addWidget(BitBtn13);
    top->addWidget(BitBtn14);
    auto *time = new QHBoxLayout;
    time->addWidget(DateTimePicker1);
    time->addWidget(DateTimePicker2);
    time->addWidget(BitBtn7);
    time->addSpacing(24);
    time->addWidget(Label2);
    time->addWidget(Edit1);
    time->addWidget(BitBtn8);
    time->addStretch(1);
    time->addWidget(BitBtn11);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Panel1);
    layout->addLayout(time);
    AccessibleNames::nameButtonsByCaption(this);

    choosePrinter = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    FormActivate();
}

TFManage::~TFManage() = default;

// Brings the form back to its starting state. It runs at the end of construction and again from
// BitBtn12Click, so everything here must bear repeating.
void TFManage::FormActivate()
{
    const UseCaseContext context = UseCaseContext::current();
    const TCM1 &module = context.module;
    setWindowTitle(QStringLiteral("試卷設定頁面 |  使用者: ") + module.UserName + QStringLiteral("  | ") +
                   QStringLiteral("  學/職號: ") + module.UserID);
    // One reading of the clock serves all three pickers, so date and time cannot fall on different
    // sides of midnight.
    const QDateTime now = context.workstation.currentDateTime();
    {
        // Without the blocker a changed date would run DateTimePicker3Change, which would list the
        // day although the user asked for nothing.
        const QSignalBlocker blocker(DateTimePicker3);
        DateTimePicker3->setDate(now.date());
    }
    DateTimePicker1->setDate(now.date());
    DateTimePicker2->setTime(now.time());
    const ManageActivation::Result result = ManageActivation(context).activate();
    // The permissions are applied before the message appears, so the controls behind the box
    // already match the role.
    showRole(result.permissions, result.bankCodes);
    ShowMessageIfAny(result.message);
    // Called directly because the current row may be the same as before, in which case no row
    // signal would refresh the buttons.
    DataSource1DataChange();
    DBGrid1->setFocus();
}

void TFManage::showRole(const ManageRoles::Permissions &permissions, bool bankCodes)
{
    m_grid->setEditable(permissions.editing);
    DBNavigator1->setVisible(permissions.editing);
    Panel1->setVisible(permissions.editing);
    for (QWidget *w : {static_cast<QWidget *>(DateTimePicker1), static_cast<QWidget *>(DateTimePicker2),
                       static_cast<QWidget *>(BitBtn7)})
        w->setEnabled(permissions.timeChange);
    for (QWidget *w : {static_cast<QWidget *>(DateTimePicker3), static_cast<QWidget *>(BitBtn12),
                       static_cast<QWidget *>(BitBtn13)})
        w->setVisible(permissions.staffControls);
    Label2->show();
    Edit1->show();
    BitBtn8->setVisible(bankCodes);
    m_monitoring = permissions.monitoring;
    BitBtn14->setVisible(m_monitoring);
}

void TFManage::DataSource1DataChange()
{
    const ClientDataSet &exams = *m_grid->dataSetModel()->dataSet();
    const bool rows = exams.isActive() && !exams.isEmpty();
    Label1->setText(ExamGrid::positionText(exams.isActive() ? exams.recordCount() : 0, exams.recordNo()));
    BitBtn1->setEnabled(rows && exams.integer(QStringLiteral("ChoiceQuiz")) == 1);
    BitBtn2->setEnabled(rows && exams.integer(QStringLiteral("FillQuiz")) == 1);
    BitBtn3->setEnabled(rows && exams.integer(QStringLiteral("AnsQuiz")) == 1);
    BitBtn5->setEnabled(rows);
    N2->setEnabled(rows);
    Edit1->setText(rows ? exams.text(QStringLiteral("Examidkey")) : QString());
    BitBtn14->setEnabled(m_monitoring && rows &&
                         exams.value(QStringLiteral("examdate")).toDate() ==
                             UseCaseContext::current().workstation.currentDateTime().date());
    const int row = exams.recordNo() - 1;
    if (rows && DBGrid1->currentIndex().row() != row)
        DBGrid1->setCurrentIndex(m_grid->index(row, qMax(0, DBGrid1->currentIndex().column())));
}

void TFManage::ComboBox1Change()
{
    // The position in the combo box is the only link between caption and field, so ExamGrid's
    // sortEntries and sortField must keep the same order.
    m_grid->dataSetModel()->dataSet()->setIndexFieldNames(ExamGrid::sortField(ComboBox1->currentIndex()));
}

void TFManage::DateTimePicker3Change()
{
    // The old listing goes first, so a day without lines leaves no text of another day on the
    // screen.
    Panel2->hide();
    Memo1->clear();
    const DayListing::Result result = DayListing(UseCaseContext::current()).listDay(DateTimePicker3->date());
    ShowMessageIfAny(result.message);
    if (!result.lines.isEmpty())
        showPanel(result.lines, QSize(640, 480), 150);
    DataSource1DataChange();
}

void TFManage::BitBtn12Click()
{
    // Also sets the date and time pickers back to the present moment.
    FormActivate();
}

void TFManage::BitBtn14Click()
{
    const ClientDataSet &exams = *m_grid->dataSetModel()->dataSet();
    if (!BitBtn14->isEnabled())
        return;
    TFExamMonitor monitor(exams.integer(QStringLiteral("examid")));
    ShowModal(monitor);
}

void TFManage::BitBtn13Click()
{
    const UseCaseContext context = UseCaseContext::current();
    const ClientDataSet &exams = *context.module.CDSXumexamid;
    if (!exams.isActive() || exams.isEmpty())
        return;
    // Tells the number of records in the open list before a printer is chosen.
    ShowMessage(QStringLiteral("共有 %1 科電腦測試試卷").arg(exams.recordCount()));
    QPrinter printer(QPrinter::HighResolution);
    // Asked before the exams are read, so a cancelled dialog costs no reading.
    if (!choosePrinter(printer))
        return;
    QVector<ListedExam> listed;
    QString failure;
    // A failed read stops the job before any page is laid out or sent to the printer.
    if (!ListedExams::read(context, &listed, &failure)) {
        ShowMessage(failure);
        return;
    }
    const QString title =
        ListedExams::titleLine(DateTimePicker3->date(), context.settings.institutionTitle());
    if (!DayPrintout::print(printer, DayPrintout::layout(title, listed)))
        ShowMessage(QStringLiteral("印表機無法列印!"));
}

// The session is made ready for the authoring form of the selected exam, which opens on it.
void TFManage::BitBtn1Click()
{
    // A refused selection ends the slot before the form exists. The order matters because the form
    // opens on what select put into the session.
    if (!AuthoringSelection(UseCaseContext::current()).select(AuthoringSelection::Choice))
        return;
    // Lives on the stack, so the form and its widgets are gone once the modal run ends.
    TFChoice choice;
    ShowModal(choice);
}

void TFManage::BitBtn2Click()
{
    if (!AuthoringSelection(UseCaseContext::current()).select(AuthoringSelection::Fill))
        return;
    TFFill fill;
    ShowModal(fill);
}

void TFManage::BitBtn3Click()
{
    if (!AuthoringSelection(UseCaseContext::current()).select(AuthoringSelection::Essay))
        return;
    TFQuiz quiz;
    ShowModal(quiz);
}

void TFManage::BitBtn4Click()
{
    // DataSource1DataChange leaves this button alone even when the list is empty, so the result of
    // select is what decides here whether the library opens.
    if (!AuthoringSelection(UseCaseContext::current()).select(AuthoringSelection::PictureLibrary))
        return;
    TFExamImage library;
    ShowModal(library);
}

void TFManage::BitBtn6Click()
{
    const Attendance::Result result = Attendance(UseCaseContext::current()).list();
    ShowMessageIfAny(result.message);
    // Without lines the panel is left as it was, and only the message, if there is one, appears.
    if (!result.lines.isEmpty())
        showPanel(result.lines, QSize(800, 500), 65);
}

void TFManage::N1Click()
{
    // The listing can put its own question through askYes; an empty result opens no panel.
    const QStringList lines = AnswerKeyListing(UseCaseContext::current()).list(askYes);
    if (!lines.isEmpty())
        showPanel(lines, QSize(500, 400), 65);
}

void TFManage::BitBtn5Click()
{
    Memo1->clear();
    // The same call reports a written paper with its path and a failure with its reason. A missing
    // exam or a refused confirmation comes back with an empty message.
    ShowMessageIfAny(PaperDocument(UseCaseContext::current()).makeDefault(askYes).message);
}

void TFManage::N2Click()
{
    Memo1->clear();
    // Turns the false of a cancelled box into an empty optional. The prompt can be repeated after
    // a number outside the range, and each round starts with an empty field.
    const auto ask = [](const QString &caption, const QString &prompt) -> std::optional<QString> {
        QString value;
        if (!InputQuery(caption, prompt, value))
            return std::nullopt;
        return value;
    };
    ShowMessageIfAny(PaperDocument(UseCaseContext::current()).makeVersion(ask).message);
}

void TFManage::BitBtn7Click()
{
    const ExamTimeChange::Result result =
        ExamTimeChange(UseCaseContext::current())
            .change(DateTimePicker1->date(), DateTimePicker2->time(), askYes);
    ShowMessageIfAny(result.message);
    // The changed exam is usually still the current row, so the display is refreshed here without
    // waiting for a row change.
    DataSource1DataChange();
}

void TFManage::BitBtn8Click()
{
    const BankCode::Result result = BankCode(UseCaseContext::current()).issue();
    ShowMessageIfAny(result.message);
    // The message has been shown by now, so any step other than Issued ends here and leaves the
    // code panel untouched.
    if (result.step != BankCode::Issued)
        return;
    Label3->setText(QStringLiteral("題庫碼: %1").arg(result.code));
    // Centred on the present width: at the initial 1100 with a panel of 260 the left edge is (1100
    // - 260) / 2 = 420.
    Panel3->move((width() - Panel3->width()) / 2, 150);
    Panel3->show();
    // Brings the code in front of the grid and of a listing that may still be open on Panel2.
    Panel3->raise();
}

void TFManage::BitBtn9Click()
{
    Panel2->hide();
}

void TFManage::BitBtn10Click()
{
    Panel3->hide();
}

void TFManage::BitBtn11Click()
{
    // The leaving work runs while the form is still open, and the form closes afterwards whether
    // or not a message came back.
    ShowMessageIfAny(ManageLeaving(UseCaseContext::current()).leave());
    accept();
}

void TFManage::Memo1DblClick()
{
    // Relies on the double click having selected a word; eventFilter queues this call so that the
    // selection is ready.
    ShowMessageIfAny(
        Attendance(UseCaseContext::current()).studentDetails(Memo1->textCursor().selectedText()));
}

void TFManage::NavDeleteClick()
{
    ClientDataSet &exams = *m_grid->dataSetModel()->dataSet();
    // The question stands last in the condition, so it is not asked when there is no row to
    // delete.
    if (exams.isActive() && !exams.isEmpty() && askYes(QStringLiteral("確定要刪除這筆資料嗎?")))
        exams.deleteRecord();
}

void TFManage::NavApplyClick()
{
    ClientDataSet &exams = *m_grid->dataSetModel()->dataSet();
    // Refused rows go through the module's update-error handling and stay in the log.
    if (exams.applyUpdates(0) < 0)
        ShowMessage(QStringLiteral("資料無法寫入伺服器: %1").arg(exams.lastError()));
}

// Shared by the day, attendance and answer key listings, so a new listing replaces the text and
// size of the one before.
void TFManage::showPanel(const QStringList &lines, const QSize &size, int top)
{
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    // The size must be set before placePanels, which centres by the panel's width. In a window
    // 1100 wide, a panel of 640 starts at 230.
    Panel2->resize(size);
    // Remembered so that resizeEvent can place the panel again at the same height.
    m_panelTop = top;
    placePanels();
    Panel2->show();
    Panel2->raise();
}

void TFManage::placePanels()
{
    // The lower limit keeps the left edge visible in a narrow window: 600 wide with a panel of 800
    // would give -100 and becomes 0.
    Panel2->move(qMax(0, (width() - Panel2->width()) / 2), m_panelTop);
}

void TFManage::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Keeps an open listing centred while the window changes its width.
    placePanels();
}

bool TFManage::eventFilter(QObject *watched, QEvent *event)
{
    // The text box selects the word under the pointer once the event has reached it.
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick)
        QMetaObject::invokeMethod(this, &TFManage::Memo1DblClick, Qt::QueuedConnection);
    // The double click is passed on and not consumed here; if it were swallowed, the text box
    // would select no word and the queued call would find nothing new.
    return QDialog::eventFilter(watched, event);
}
