/*
 * Runs the window that leads to an exam: choosing a paper, reading the rules, agreeing,
 * downloading, counting down and starting. Helper objects such as m_load and m_consent do the
 * work; the handlers call them, show their message and go on only when the returned step allows
 * it. A chosen paper starts Timer1, whose last tick loads it and shows the consent panel. Agreeing
 * downloads the paper and records the entry, then Timer2 or BitBtn6Click leads to openSession. The
 * exam office's re-entry reaches openSession directly. TestFlag marks a rehearsal and must be set
 * before selectPaper.
 */
#include "UniConsent.h"

#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalRunner.h"
#include "ExamRules.h"
#include "forms/AccessibleNames.h"
#include "forms/WindowStyle.h"
#include "ProctorPrompt.h"
#include "settings/Settings.h"
#include "text/CodePage.h"
#include "UniFExam.h"
#include "workstation/Workstation.h"
#include "workstation/WorkstationOperations.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

// The areas below are pixels inside this fixed size with margins of 12: the right column ends at
// 364 + 632 = 996, and 996 + 12 = 1008.
const QSize kFormSize(1008, 730);
const QColor kSkyBlue(0xa6, 0xca, 0xf0);
// Kept in one place because restoreConsentButton must put back the very caption the button was
// built with.
const QString kConsentCaption = QStringLiteral("我已閱讀上述須知必同意遵守");
// The full length of ProgressBar3 only; how many ticks pass before loading is decided by
// m_load.SQLOrder().
constexpr int kPaperLoadSteps = 32;

// Left column: the exam panel over the typing test; right column: the selection panel, then the
// rules, over the consent panel.
const QRect kExamPanelArea(12, 12, 340, 452);
const QRect kTypingArea(12, 476, 340, 242);
// Shared by PanelSelect and PanelCover. The cover is built second and so lies on top until it is
// hidden.
const QRect kSelectionArea(364, 12, 632, 214);
const QRect kRulesArea(364, 12, 632, 462);
const QRect kConsentArea(364, 486, 632, 204);
// Starts below the consent area, which ends at 486 + 204 = 690, so that panel never hides the
// picture and its menu.
const QRect kPictureArea(968, 698, 28, 24);
const QSize kReEntrySize(380, 240);

QFont formFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("微軟正黑體"), QStringLiteral("Noto Sans CJK TC")});
    font.setPointSize(11);
    return font;
}

QFrame *makePanel(const QString &name, QWidget *parent, const QRect &area)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The panels overlap, and one without a filled background would let the panel beneath show
    // through.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, kSkyBlue.lighter(112));
    panel->setPalette(palette);
    panel->setGeometry(area);
    return panel;
}

QComboBox *makeOneEntryBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumWidth(200);
    return box;
}

void showOnly(QComboBox *box, const QString &entry)
{
    // The first entry added to an empty drop-down becomes the current one, so currentText returns
    // it at once. BitBtn3Click relies on this when it reads the boxes back.
    box->clear();
    box->addItem(entry);
}

QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// The small picture at the form's foot that carries the exam office's menu.
QPixmap footPicture(const QSize &size)
{
    // A new pixmap holds undefined pixels until it is painted, so the gradient has to fill all of
    // it.
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    gradient.setColorAt(1, kSkyBlue);
    painter.fillRect(pixmap.rect(), gradient);
    return pixmap;
}

} // namespace

// The helpers take the current context here and FormCreate reads CM1 for the title, so the session
// module must exist before this window is created.
TFConsent::TFConsent(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ListBox1(new QListWidget(this)), Image1(new QLabel(this)), PopupMenu1(new QMenu(this)),
      Timer1(new QTimer(this)), Timer2(new QTimer(this)), Timer3(new QTimer(this)),
      m_listing(UseCaseContext::current()), m_selection(UseCaseContext::current()),
      m_load(UseCaseContext::current()), m_consent(UseCaseContext::current()),
      m_start(UseCaseContext::current()), m_reEntry(UseCaseContext::current())
{
    setObjectName(QStringLiteral("FConsent"));
    setFixedSize(kFormSize);
    setFont(formFont());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kSkyBlue);
    setPalette(palette);

    // Child widgets made later lie above earlier ones. The re-entry panel is therefore built last
    // of the panels, and the cover after the selection panel it hides.
    buildExamPanel();
    buildSelectionPanel();
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("電腦化測驗規定"));
    ListBox1->setWordWrap(true);
    ListBox1->setGeometry(kRulesArea);
    ListBox1->hide();
    buildConsentPanel();
    buildReEntryPanel();

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(kPictureArea);
    Image1->setPixmap(footPicture(kPictureArea.size()));
    N1 = PopupMenu1->addAction(QStringLiteral("試務處理"));
    N1->setObjectName(QStringLiteral("N1"));
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Both the form and the picture open the menu. The position arrives in the coordinates of the
    // widget that was clicked, so it is mapped through that same holder.
    for (QWidget *holder : {static_cast<QWidget *>(this), static_cast<QWidget *>(Image1)}) {
        holder->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(holder, &QWidget::customContextMenuRequested, this,
                [this, holder](const QPoint &at) { PopupMenu1->popup(holder->mapToGlobal(at)); });
    }
    connect(N1, &QAction::triggered, this, &TFConsent::N1Click);

    // None of the timers starts here: Timer1 paces the loading of the paper, Timer2 the countdown
    // and Timer3 the clock in the status line.
    for (QTimer *timer : {Timer1, Timer2, Timer3})
        timer->setInterval(1000);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer3->setObjectName(QStringLiteral("Timer3"));
    connect(Timer1, &QTimer::timeout, this, &TFConsent::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TFConsent::Timer2Timer);
    connect(Timer3, &QTimer::timeout, this, &TFConsent::Timer3Timer);
    // Runs after all panels are built, since it can only name buttons that exist.
    AccessibleNames::nameButtonsByCaption(this);
    // A drop-down's list is read out under the drop-down's name.
    for (QComboBox *box : findChildren<QComboBox *>())
        box->view()->setAccessibleName(box->accessibleName());

    FormCreate();
}

TFConsent::~TFConsent() = default;

void TFConsent::buildSelectionPanel()
{
    PanelSelect = makePanel(QStringLiteral("PanelSelect"), this, kSelectionArea);
    ComboBox1 = new QComboBox(PanelSelect);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(QStringLiteral("試卷編號  (課程名稱)  [主負責教師]"));
    // Keeps long entries from widening the drop-down beyond its panel, as its size no longer
    // follows its contents.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    BitBtn1 = new QPushButton(QStringLiteral("確定"), PanelSelect);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("離  開"), PanelSelect);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto *layout = new QGridLayout(PanelSelect);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(makeLabel(QStringLiteral("LabelChoose"),
                                QStringLiteral("請選擇一個正確的試卷編號來進行考試"), PanelSelect),
                      0, 0, 1, 4);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("試卷編號"), ComboBox1), 1, 0);
    layout->addWidget(ComboBox1, 1, 1, 1, 3);
    layout->addWidget(BitBtn1, 2, 2);
    layout->addWidget(BitBtn2, 2, 3);
    auto *note = makeLabel(QStringLiteral("LabelNote"),
                           QStringLiteral("請詳閱電腦化測驗規定內容，以免影響你的權益!"), PanelSelect);
    note->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    layout->addWidget(note, 3, 0, 1, 4);
    layout->setColumnStretch(1, 1);
    connect(BitBtn1, &QPushButton::clicked, this, &TFConsent::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFConsent::BitBtn2Click);

    // Hides the still empty exam list until Button1Click has filled it, or until a rehearsal has
    // been accepted.
    PanelCover = makePanel(QStringLiteral("PanelCover"), this, kSelectionArea);
    Button1 = new QPushButton(QStringLiteral("選擇我的考試卷"), PanelCover);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Choose My Examination"));
    Button1->setMinimumHeight(48);
    LinkPractice = new QPushButton(QStringLiteral("電腦測驗學生練習專用"), PanelCover);
    LinkPractice->setObjectName(QStringLiteral("LinkPractice"));
    LinkPractice->setToolTip(QStringLiteral("Practice for computerized Examination"));
    LinkPractice->setFlat(true);
    // A push button in a dialog is auto-default and could answer the Enter key for the whole
    // window; this keeps Enter from starting a rehearsal by accident.
    LinkPractice->setAutoDefault(false);
    LinkPractice->setCursor(Qt::PointingHandCursor);
    LinkPractice->setStyleSheet(
        QStringLiteral("QPushButton { color: red; text-decoration: underline; border: none; padding: 2px; }"
                       "QPushButton:hover { color: blue; }"));
    auto *cover = new QVBoxLayout(PanelCover);
    cover->setContentsMargins(120, 36, 120, 24);
    cover->addWidget(Button1);
    cover->addStretch();
    cover->addWidget(LinkPractice, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &TFConsent::Button1Click);
    connect(LinkPractice, &QPushButton::clicked, this, &TFConsent::LinkPracticeClick);
}

void TFConsent::buildExamPanel()
{
    PanelExam = makePanel(QStringLiteral("PanelExam"), this, kExamPanelArea);
    ComboBox2 = makeOneEntryBox(QStringLiteral("ComboBox2"), PanelExam);
    ComboBox3 = makeOneEntryBox(QStringLiteral("ComboBox3"), PanelExam);
    ComboBox4 = makeOneEntryBox(QStringLiteral("ComboBox4"), PanelExam);
    ComboBox5 = makeOneEntryBox(QStringLiteral("ComboBox5"), PanelExam);
    ComboBox6 = makeOneEntryBox(QStringLiteral("ComboBox6"), PanelExam);
    BitBtn3 = new QPushButton(QStringLiteral("確  定"), PanelExam);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setToolTip(QStringLiteral("OK and Enter"));
    BitBtn4 = new QPushButton(QStringLiteral("離  開"), PanelExam);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setToolTip(QStringLiteral("Close"));
    ProgressBar3 = new QProgressBar(PanelExam);
    ProgressBar3->setObjectName(QStringLiteral("ProgressBar3"));
    ProgressBar3->setAccessibleName(QStringLiteral("試卷載入"));
    ProgressBar3->setRange(0, kPaperLoadSteps);
    ProgressBar3->setTextVisible(false);
    ProgressBar3->hide();
    LabelDrive = makeLabel(QStringLiteral("LabelDrive"), QStringLiteral("暫存USB磁碟"), PanelExam);

    auto *layout = new QGridLayout(PanelExam);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setVerticalSpacing(14);
    const std::pair<const char *, QComboBox *> rows[] = {{"學年:", ComboBox2},
                                                         {"學期:", ComboBox3},
                                                         {"科目: ", ComboBox4},
                                                         {"類型: ", ComboBox5},
                                                         {"考生系所:", ComboBox6}};
    int row = 0;
    // row moves on only with the second addWidget, so a caption and its box share a row. The five
    // boxes fill rows 0 to 4, the buttons row 5, the bar row 6 and the drive label row 7.
    for (const auto &[caption, box] : rows) {
        layout->addWidget(AccessibleNames::captionFor(QString::fromUtf8(caption), box), row, 0);
        layout->addWidget(box, row++, 1, 1, 2);
    }
    layout->addWidget(BitBtn3, row, 1);
    layout->addWidget(BitBtn4, row++, 2);
    layout->addWidget(ProgressBar3, row++, 0, 1, 3);
    layout->addWidget(LabelDrive, row++, 0, 1, 3);
    // Row 8 is empty and takes the spare height, which keeps the rows above together at the top.
    layout->setRowStretch(row, 1);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 1);
    connect(BitBtn3, &QPushButton::clicked, this, &TFConsent::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFConsent::BitBtn2Click);

    auto *typing = new QFrame(this);
    typing->setObjectName(QStringLiteral("PanelTyping"));
    typing->setGeometry(kTypingArea);
    // A place to try out the input method; none of the handlers here reads its text.
    Memo1 = new QPlainTextEdit(typing);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    auto *typingLayout = new QVBoxLayout(typing);
    typingLayout->setContentsMargins(0, 0, 0, 0);
    QLabel *typingCaption = AccessibleNames::captionFor(QStringLiteral("輸入法測試繕打區"), Memo1);
    typingCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    typingLayout->addWidget(typingCaption);
    typingLayout->addWidget(Memo1);
}

void TFConsent::buildConsentPanel()
{
    PanelConsent = makePanel(QStringLiteral("PanelConsent"), this, kConsentArea);
    LabelUserID = makeLabel(QStringLiteral("LabelUserID"), QString(), PanelConsent);
    LabelUserName = makeLabel(QStringLiteral("LabelUserName"), QString(), PanelConsent);
    BitBtn5 = new QPushButton(kConsentCaption, PanelConsent);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setToolTip(QStringLiteral("I admit to follow the computerized examination regulation"));
    BitBtn5->setMinimumHeight(40);
    ProgressBar1 = new QProgressBar(PanelConsent);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("下載進度"));
    ProgressBar1->hide();
    BitBtn6 = new QPushButton(QStringLiteral("開始考試時間倒數"), PanelConsent);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    BitBtn6->setToolTip(QStringLiteral("Start Examination"));
    BitBtn6->setMinimumHeight(40);
    // Shown by BitBtn5Click once the paper has been downloaded, and hidden again when the entry
    // cannot be recorded.
    BitBtn6->hide();
    ProgressBar2 = new QProgressBar(PanelConsent);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setAccessibleName(QStringLiteral("倒數"));
    // The same scale as StartCountdown::barPosition, which gives BarMaximum less the seconds left.
    ProgressBar2->setRange(0, StartCountdown::BarMaximum);
    ProgressBar2->setTextVisible(false);
    EditStatus = new QLineEdit(PanelConsent);
    EditStatus->setObjectName(QStringLiteral("EditStatus"));
    EditStatus->setAccessibleName(QStringLiteral("狀態"));
    EditStatus->setReadOnly(true);
    // The field only displays the clock and the countdown, so neither a click nor the Tab key
    // should land in it.
    EditStatus->setFocusPolicy(Qt::NoFocus);
    EditStatus->setStyleSheet(QStringLiteral("QLineEdit { color: red; }"));

    auto *layout = new QGridLayout(PanelConsent);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->addWidget(new QLabel(QStringLiteral("學號: "), PanelConsent), 0, 0);
    layout->addWidget(LabelUserID, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("姓名: "), PanelConsent), 0, 2);
    layout->addWidget(LabelUserName, 0, 3);
    layout->addWidget(BitBtn5, 1, 0, 1, 4);
    layout->addWidget(ProgressBar1, 2, 0, 1, 4);
    layout->addWidget(BitBtn6, 3, 0, 1, 4);
    layout->addWidget(ProgressBar2, 4, 0, 1, 4);
    layout->addWidget(EditStatus, 5, 0, 1, 4);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    // Stays hidden until Timer1Timer has loaded the paper, so nobody can agree before there is
    // one.
    PanelConsent->hide();
    connect(BitBtn5, &QPushButton::clicked, this, &TFConsent::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFConsent::BitBtn6Click);
}

void TFConsent::buildReEntryPanel()
{
    // Centred in the form: (1008 - 380) / 2 = 314 from the left and (730 - 240) / 2 = 245 from the
    // top.
    const QRect area(QPoint((kFormSize.width() - kReEntrySize.width()) / 2,
                            (kFormSize.height() - kReEntrySize.height()) / 2),
                     kReEntrySize);
    PanelReEntry = makePanel(QStringLiteral("PanelReEntry"), this, area);
    // It lies over the other panels and must stand out from them.
    PanelReEntry->setLineWidth(3);
    EditReExamid = new QLineEdit(PanelReEntry);
    EditReExamid->setObjectName(QStringLiteral("EditReExamid"));
    MEditReCode = new QLineEdit(PanelReEntry);
    MEditReCode->setObjectName(QStringLiteral("MEditReCode"));
    // The exam's code guards the candidate's entry: it is typed in front of the candidate.
    MEditReCode->setEchoMode(QLineEdit::Password);
    // Offers 15 minutes. The length limit and the validator allow 0 to 99 or an empty box, and
    // ReEntry::reenter takes an empty box as 0.
    EditReMinutes = new QLineEdit(QStringLiteral("15"), PanelReEntry);
    EditReMinutes->setObjectName(QStringLiteral("EditReMinutes"));
    EditReMinutes->setMaxLength(2);
    EditReMinutes->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), EditReMinutes));
    BitBtn7 = new QPushButton(QStringLiteral("確   定"), PanelReEntry);
    BitBtn7->setObjectName(QStringLiteral("BitBtn7"));
    BitBtn8 = new QPushButton(QStringLiteral("離   開"), PanelReEntry);
    BitBtn8->setObjectName(QStringLiteral("BitBtn8"));

    auto *layout = new QGridLayout(PanelReEntry);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("試卷編號"), EditReExamid), 0, 0);
    layout->addWidget(EditReExamid, 0, 1, 1, 2);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("試務解碼"), MEditReCode), 1, 0);
    layout->addWidget(MEditReCode, 1, 1, 1, 2);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("延長時間"), EditReMinutes), 2, 0);
    layout->addWidget(EditReMinutes, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("分"), PanelReEntry), 2, 2);
    layout->addWidget(BitBtn7, 3, 1);
    layout->addWidget(BitBtn8, 3, 2);
    PanelReEntry->hide();
    connect(BitBtn7, &QPushButton::clicked, this, &TFConsent::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TFConsent::BitBtn8Click);
}

void TFConsent::FormCreate()
{
    NewRes(1024, 768);
    setWindowTitle(caption());
    const Settings &settings = Settings::current();
    // The rules are read once, at creation, with the code page from the settings; the list stays
    // hidden until a paper has been drawn.
    ListBox1->addItems(ExamRules::load(settings.workingFolder(), CodePage(settings.ansiCodePage())));
}

QString TFConsent::caption() const
{
    return QStringLiteral("試題下載|使用者: ") + CM1->UserName + QStringLiteral("|") +
           QStringLiteral("學/職號: ") + CM1->UserID;
}

void TFConsent::Button1Click()
{
    showOnly(ComboBox2, QString::number(CM1->ExamYear));
    showOnly(ComboBox3, QString::number(CM1->ExamSemester));
    showOnly(ComboBox6, CM1->Userdept);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ExamListing::Result result = m_listing.list(TestFlag);
    // Restored before any message appears, so the box does not open under the wait cursor. Qt
    // stacks override cursors, so each one set needs exactly one restore.
    QApplication::restoreOverrideCursor();
    ShowMessageIfAny(result.message);
    // On any other step the cover stays, and the button can be pressed again.
    if (result.step != ExamListing::Listed)
        return;
    ComboBox1->clear();
    // CourseList runs parallel to ComboBox1: entry i of the drop-down belongs to exam id i. The
    // two must be cleared and filled together, or a choice would open another exam.
    CourseList.clear();
    for (const ExamListing::Entry &entry : result.entries) {
        ComboBox1->addItem(entry.text);
        CourseList << entry.examid;
    }
    // Nothing is preselected, so the candidate has to pick a paper rather than confirm the first
    // one unread.
    ComboBox1->setCurrentIndex(-1);
    PanelCover->hide();
}

void TFConsent::LinkPracticeClick()
{
    TestFlag = true;
    selectPaper();
}

// A paper chosen from the list is never the rehearsal, even after a rehearsal that was refused.
void TFConsent::BitBtn1Click()
{
    TestFlag = false;
    selectPaper();
}

void TFConsent::selectPaper()
{
    // value() gives a default instead of failing when the index is -1. That happens when nothing
    // is chosen, and on a rehearsal started before the list was filled.
    const PaperSelection::Result result =
        m_selection.select(CourseList.value(ComboBox1->currentIndex()), TestFlag);
    // Set before the step is looked at, so the drive label also changes when the paper is refused.
    LabelDrive->setText(result.driveLabel);
    ShowMessageIfAny(result.message);
    if (result.step != PaperSelection::Selected)
        return;
    PanelSelect->hide();
    PanelCover->hide();
    showOnly(ComboBox4, result.course);
    showOnly(ComboBox5, result.type);
    showOnly(ComboBox2, QString::number(result.year));
    showOnly(ComboBox3, QString::number(result.semester));
    showOnly(ComboBox6, CM1->Userdept);
    // Goes straight on as if 確定 had been pressed on the exam panel. The boxes must be filled
    // first, because the handler reads its arguments from them.
    BitBtn3Click();
}

void TFConsent::BitBtn2Click()
{
    // reject ends in the done override below, which stops the timers.
    reject();
}

void TFConsent::BitBtn3Click()
{
    setWindowTitle(caption());
    const PaperLoad::Result result = m_load.prepare({ComboBox4->currentText(), ComboBox5->currentText(),
                                                     ComboBox2->currentText(), ComboBox3->currentText()},
                                                    TestFlag);
    ShowMessageIfAny(result.message);
    // Nothing has been started or shown at this point, so after a refusal the candidate can simply
    // press the button again.
    if (result.step != PaperLoad::Drawn)
        return;
    LinkPractice->hide();
    Timer3->start();
    // Called once by hand, since the timer's first tick comes a second later and the status line
    // would stay empty until then.
    Timer3Timer();
    ListBox1->show();
    ListBox1->setCurrentRow(0);
    LabelUserID->setText(CM1->UserID);
    LabelUserName->setText(CM1->UserName);
    // Reset on every run, so a new attempt waits its full number of ticks again.
    m_loadTicks = 0;
    ProgressBar3->setValue(0);
    ProgressBar3->show();
    Timer1->start();
}

void TFConsent::Timer1Timer()
{
    ProgressBar3->setValue(qMin(ProgressBar3->value() + 1, kPaperLoadSteps));
    // Early ticks only move the bar. With an SQLOrder of 5, ticks 1 to 4 return here and the fifth
    // loads the paper, whatever the bar shows.
    if (++m_loadTicks < m_load.SQLOrder())
        return;
    // Stopped before the loading: a message box runs its own event loop, in which a running timer
    // would tick again and load the paper a second time.
    Timer1->stop();
    ProgressBar3->hide();
    const PaperLoad::Result result = m_load.loadPaper();
    ShowMessageIfAny(result.message);
    if (result.step == PaperLoad::Loaded)
        PanelConsent->show();
}

void TFConsent::Timer3Timer()
{
    // The workstation's clock, for display only; no step of the exam is decided from this text.
    EditStatus->setText(QStringLiteral("我的電腦現在時間: ") +
                        Workstation::current().currentDateTime().time().toString(QStringLiteral("HH:mm:ss")));
}

// Works in three steps, each needed by the next: check the time window, download the paper, record
// the entry. Only the record's result decides between leaving, trying again, counting down and
// starting at once.
void TFConsent::BitBtn5Click()
{
    const Consent::Result window = m_consent.checkWindow(TestFlag);
    ShowMessageIfAny(window.message);
    if (window.step != Consent::Allowed)
        return;
    // Timer3 and the countdown write to the same status field, so the clock has to stop or it
    // would overwrite the seconds left.
    Timer3->stop();
    EditStatus->clear();
    BitBtn5->setText(QStringLiteral("產生及備份試卷約10~50秒不等，請耐心稍候!"));
    // Stays disabled after a successful download, so the paper is not fetched twice; only
    // restoreConsentButton enables it again.
    BitBtn5->setEnabled(false);
    // The total is not known yet. A range of 0 to 0 would turn the bar into a moving busy sign, so
    // 0 to 1 shows an empty bar instead.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    const Consent::Result download = m_consent.downloadPaper([this](int done, int total) {
        ProgressBar1->setRange(0, total);
        ProgressBar1->setValue(done);
        // A long download must not look like a frozen screen; nothing typed or clicked is taken meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    ProgressBar1->hide();
    ShowMessageIfAny(download.message);
    if (download.step != Consent::Downloaded) {
        restoreConsentButton();
        return;
    }
    BitBtn5->setText(QStringLiteral("試卷已成功下載!"));
    BitBtn6->show();

    const Consent::Result entry = m_consent.recordEntry(TestFlag);
    ShowMessageIfAny(entry.message);
    switch (entry.step) {
    // An entry recorded earlier closes the window instead of starting the exam a second time.
    case Consent::EntryExists:
        reject();
        return;
    case Consent::EntryFailed:
        // The candidate is asked to agree again: without the record there is no start.
        BitBtn6->hide();
        restoreConsentButton();
        return;
    case Consent::Countdown:
        // The countdown must be set before the timer runs, because every tick counts down from it.
        m_countdown.begin(entry.countdownSeconds);
        ProgressBar2->setValue(0);
        Timer2->start();
        return;
    case Consent::StartAtOnce:
        BitBtn6Click();
        return;
    default:
        return;
    }
}

void TFConsent::restoreConsentButton()
{
    BitBtn5->setText(kConsentCaption);
    BitBtn5->setEnabled(true);
}

void TFConsent::Timer2Timer()
{
    m_countdown.tick();
    // Kept within the bar's range: with 900 seconds left the position is 600 - 900 = -300 and
    // shows as 0, and at -1 seconds left it is 601 and shows as 600.
    ProgressBar2->setValue(qBound(0, m_countdown.barPosition(), StartCountdown::BarMaximum));
    EditStatus->setText(m_countdown.statusText());
    // Over means below 0, so when exactly 0 seconds are left the timer runs one more tick.
    if (!m_countdown.isOver())
        return;
    // Stopped first, because the session opened from here runs its own event loop, in which
    // further ticks would try to start it again.
    Timer2->stop();
    BitBtn6Click();
}

void TFConsent::BitBtn6Click()
{
    // Reached from the button, from the end of the countdown and from an immediate start. Whether
    // the exam may begin is decided in m_start each time, so an early press opens nothing unless
    // the step says OpenSession.
    const ExamStart::Result result = m_start.start(TestFlag);
    ShowMessageIfAny(result.message);
    if (result.step == ExamStart::OpenSession)
        openSession();
}

void TFConsent::openSession()
{
    // Closes this window through done, which stops the timers, before the session appears. The
    // second done then replaces the accepted result with the session's own. A caller waiting in
    // exec sees that last value, as exec returns only after this handler has ended.
    accept();
    TFQuestion question(TestFlag);
    // How the session ended is the menu's to act on.
    done(ShowModal(question));
}

void TFConsent::N1Click()
{
    // A window that stays on top could cover the prompts, so the flag is dropped while they are
    // open and set again afterwards on both outcomes.
    WindowStyle::setStayOnTop(this, false);
    // The staff code is asked only after the password was accepted; leaving either prompt keeps
    // the panel closed.
    if (askProctorPassword() && askStaffCode()) {
        PanelReEntry->show();
        PanelReEntry->raise();
        EditReExamid->setFocus();
    }
    WindowStyle::setStayOnTop(this, true);
}

bool TFConsent::askProctorPassword()
{
    // The prompt repeats the question by itself; m_reEntry judges each answer, and false comes
    // back only when the box was left empty or cancelled.
    return ProctorPrompt::askUntilAccepted(
        QStringLiteral("備援機制"), QStringLiteral("請輸入試務密碼!"),
        [this](const QString &answer) { return m_reEntry.isProctorPassword(answer); });
}

bool TFConsent::askStaffCode()
{
    return ProctorPrompt::askUntilAccepted(
        QStringLiteral("試務人員"), QStringLiteral("請輸入職員代碼!"),
        [this](const QString &answer) { return m_reEntry.isStaffCode(answer); });
}

void TFConsent::BitBtn7Click()
{
    const ReEntry::Result result =
        m_reEntry.reenter(EditReExamid->text(), MEditReCode->text(), EditReMinutes->text());
    ShowMessageIfAny(result.message);
    // Nothing here hides the panel, so after an ignored or failed attempt it also stays open with
    // the typed text, ready for another try.
    if (result.step == ReEntry::WrongExam)
        PanelReEntry->show();
    else if (result.step == ReEntry::OpenSession)
        openSession();
}

void TFConsent::BitBtn8Click()
{
    PanelReEntry->hide();
}

// Accepting, rejecting, the window's close button and the end of a session all pass through here,
// so no timer ticks on behind a closed window. openSession comes through twice, which does no
// harm, as stopping a stopped timer has no effect.
void TFConsent::done(int result)
{
    for (QTimer *timer : {Timer1, Timer2, Timer3})
        timer->stop();
    WindowStyle::setStayOnTop(this, false);
    QDialog::done(result);
}
