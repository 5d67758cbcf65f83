#include "UniFExam.h"

#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "ExamNotice.h"
#include "forms/AccessibleNames.h"
#include "MediaLink.h"
#include "MediaPanel.h"
#include "PaperTextBox.h"
#include "PictureFetch.h"
#include "PictureGeometry.h"
#include "PicturePanel.h"
#include "SessionCaptions.h"
#include "SessionCleanup.h"
#include "settings/Settings.h"
#include "SpecialSymbols.h"
#include "workstation/Workstation.h"
#include "workstation/WorkstationOperations.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>

using namespace xumexam;
using PaperNavigation::EssayMove;

TFQuestion *FQuestion = nullptr;

namespace {

const QColor kSkyBlue(0xa6, 0xca, 0xf0);
const QColor kPageColour(0xd4, 0xe6, 0xf8);
const QSize kDesign(1024, 768);
const QRect kPage(0, 90, 1024, 670);
const int kItemAreaTop = 90;
// The tops of the four choice texts in the item area; the marker "✸" stands beside them.
const int kChoiceTops[4] = {147, 232, 316, 400};
const int kChoiceHeight = 80;
const int kTextLeft = 60;
const int kTextsAlone = 960;
const int kTextsBesidePicture = 590;
const int kAnswerListWidth = 324;
const QSize kSpecialPanel(420, 330);
const QString kBackToChoice = QStringLiteral("回到選擇題");
const QString kToHandIn = QStringLiteral("繳交試卷頁");

QFont paperFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("微軟正黑體"), QStringLiteral("Noto Sans CJK TC")});
    font.setPointSize(10);
    return font;
}

void fill(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

QFrame *makeBand(QWidget *parent, const QRect &geometry)
{
    auto *band = new QFrame(parent);
    band->setGeometry(geometry);
    auto *layout = new QHBoxLayout(band);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(6);
    return band;
}

QPushButton *makeButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    // Enter belongs to the box that has the focus, never to a button of the form.
    button->setAutoDefault(false);
    return button;
}

QLabel *makeValue(QWidget *parent)
{
    auto *value = new QLabel(parent);
    QFont font = value->font();
    font.setBold(true);
    value->setFont(font);
    return value;
}

// A caption label and its value, side by side in a band.
QLabel *addCaptionedValue(QFrame *band, const QString &caption)
{
    QLabel *value = makeValue(band);
    band->layout()->addWidget(new QLabel(caption, band));
    band->layout()->addWidget(value);
    return value;
}

QComboBox *addHeaderSelector(QFrame *band, const QString &caption, int width)
{
    auto *selector = new QComboBox(band);
    selector->setFocusPolicy(Qt::NoFocus);
    selector->setFixedWidth(width);
    band->layout()->addWidget(AccessibleNames::captionFor(caption, selector));
    band->layout()->addWidget(selector);
    return selector;
}

void showOneEntry(QComboBox *selector, const QString &entry)
{
    selector->clear();
    selector->addItem(entry);
    selector->setCurrentIndex(0);
}

// What the candidate reads and writes is set larger than the captions.
void setReadingFont(QWidget *box)
{
    QFont font = paperFont();
    font.setPointSize(12);
    box->setFont(font);
}

PaperTextBox *makeReadOnlyText(QWidget *parent)
{
    auto *box = new PaperTextBox(parent);
    box->setReadOnly(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setReadingFont(box);
    return box;
}

// Checks the button of index, or none for an index without a button.
void checkButton(QButtonGroup *group, int index)
{
    if (QAbstractButton *button = group->button(index)) {
        button->setChecked(true);
        return;
    }
    if (QAbstractButton *checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

QString trimmedEnd(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// The picture at the foot of the item area, drawn rather than shipped.
QPixmap decoration(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    QLinearGradient strip(0, 0, size.width(), 0);
    strip.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    strip.setColorAt(1, kSkyBlue);
    painter.fillRect(pixmap.rect(), strip);
    QFont font = paperFont();
    font.setPointSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect().adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("澄嵐大電腦線上測驗系統  Computer-Based Testing"));
    return pixmap;
}

} // namespace

TFQuestion::TFQuestion(bool rehearsal, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_rehearsal(rehearsal), m_context(UseCaseContext::current()), m_loading(m_context), m_start(m_context),
      m_pictures(m_context)
{
    setObjectName(QStringLiteral("FQuestion"));
    FQuestion = this;
    setWindowTitle(QStringLiteral("電腦化測驗試題頁面"));
    setFont(paperFont());
    fill(this, kSkyBlue);
    resize(kDesign);
    setWindowState(Qt::WindowMaximized);

    buildHeaderBand();
    buildStatusBand();
    buildItemArea();
    buildBottomBand();
    buildFillPage();
    buildEssayPage();
    Media = new MediaPanel(this);
    Media->setObjectName(QStringLiteral("Media"));
    Media->setScreenSize(screenSize());
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFQuestion::Timer1Timer);
    AccessibleNames::nameButtonsByCaption(this);

    FormCreate();
}

TFQuestion::~TFQuestion()
{
    if (FQuestion == this)
        FQuestion = nullptr;
}

// Building the pages

void TFQuestion::buildHeaderBand()
{
    QFrame *band = makeBand(this, QRect(0, 0, kDesign.width(), 30));
    band->setObjectName(QStringLiteral("HeaderBand"));
    YearBox = addHeaderSelector(band, QStringLiteral("學年度"), 60);
    DeptBox = addHeaderSelector(band, QStringLiteral("系所"), 150);
    CourseBox = addHeaderSelector(band, QStringLiteral("考試科目"), 220);
    SemesterBox = addHeaderSelector(band, QStringLiteral("學期"), 44);
    TypeBox = addHeaderSelector(band, QStringLiteral("考試類別"), 100);
    static_cast<QHBoxLayout *>(band->layout())->addStretch();
    Button1 = makeButton(QStringLiteral("填充題"), band);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button11 = makeButton(QStringLiteral("問答題"), band);
    Button11->setObjectName(QStringLiteral("Button11"));
    band->layout()->addWidget(Button1);
    band->layout()->addWidget(Button11);
    connect(Button1, &QPushButton::clicked, this, &TFQuestion::Button1Click);
    connect(Button11, &QPushButton::clicked, this, &TFQuestion::Button11Click);
}

void TFQuestion::buildStatusBand()
{
    StatusBand = makeBand(this, QRect(0, 30, kDesign.width(), 28));
    StatusBand->setObjectName(QStringLiteral("StatusBand"));
    ItemCount = addCaptionedValue(StatusBand, QStringLiteral("選擇題題數: "));
    AnsweredCount = addCaptionedValue(StatusBand, QStringLiteral("已作答題數: "));
    UnansweredCount = addCaptionedValue(StatusBand, QStringLiteral("未作答題數: "));
    ElapsedTime = addCaptionedValue(StatusBand, QStringLiteral("考試已過時間: "));
    ExamLength = addCaptionedValue(StatusBand, QStringLiteral("考試時間(分): "));
    StudentId = addCaptionedValue(StatusBand, QStringLiteral("學號: "));
    StudentName = addCaptionedValue(StatusBand, QStringLiteral("姓名:"));
    ClockCheck = makeValue(StatusBand);
    ClockCheck->setObjectName(QStringLiteral("ClockCheck"));
    ClockCheck->hide();
    StatusBand->layout()->addWidget(ClockCheck);
    static_cast<QHBoxLayout *>(StatusBand->layout())->addStretch();

    ControlBand = makeBand(this, QRect(0, 58, kDesign.width(), 32));
    ControlBand->setObjectName(QStringLiteral("ControlBand"));
    auto *controls = static_cast<QHBoxLayout *>(ControlBand->layout());
    MarkSelector = new QFrame(ControlBand);
    MarkSelector->setObjectName(QStringLiteral("MarkSelector"));
    MarkSelector->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    MarkSelector->setToolTip(QStringLiteral("▲: 不確定   ● : 需檢查    ■: 不知道"));
    auto *marks = new QHBoxLayout(MarkSelector);
    marks->setContentsMargins(6, 0, 6, 0);
    marks->addWidget(new QLabel(QStringLiteral("輔助作答註記"), MarkSelector));
    RadioGroup1 = new QButtonGroup(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    const QStringList markEntries = {QStringLiteral("▲"), QStringLiteral("●"), QStringLiteral("■"),
                                     QStringLiteral("不註記")};
    for (int i = 0; i < markEntries.size(); ++i) {
        auto *entry = new QRadioButton(markEntries.at(i), MarkSelector);
        RadioGroup1->addButton(entry, i);
        marks->addWidget(entry);
    }
    controls->addWidget(MarkSelector);
    controls->addStretch();
    ComboBox5 = new QComboBox(ControlBand);
    ComboBox5->setObjectName(QStringLiteral("ComboBox5"));
    ComboBox5->setMinimumWidth(64);
    ComboBox5->setMaxVisibleItems(20);
    controls->addWidget(AccessibleNames::captionFor(QStringLiteral("目前在第"), ComboBox5));
    controls->addWidget(ComboBox5);
    controls->addWidget(new QLabel(QStringLiteral("題"), ControlBand));
    BitBtn1 = makeButton(QStringLiteral("✎瀏覽作答"), ControlBand);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    controls->addWidget(BitBtn1);
    NavigationTop = buildNavigation(ControlBand);
    NavigationTop.frame->setObjectName(QStringLiteral("NavigationTop"));
    controls->addWidget(NavigationTop.frame);
    connect(ComboBox5, &QComboBox::activated, this, &TFQuestion::ComboBox5Change);
}

TFQuestion::NavigationGroup TFQuestion::buildNavigation(QWidget *parent)
{
    NavigationGroup group;
    group.frame = new QFrame(parent);
    auto *layout = new QHBoxLayout(group.frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    group.first = makeButton(QStringLiteral("||第一題"), group.frame);
    group.prior = makeButton(QStringLiteral("⇚上一題"), group.frame);
    group.next = makeButton(QStringLiteral("下一題⇛"), group.frame);
    group.last = makeButton(QStringLiteral("最後題||"), group.frame);
    for (QPushButton *button : {group.first, group.prior, group.next, group.last})
        layout->addWidget(button);
    connect(group.first, &QPushButton::clicked, this, &TFQuestion::Button5Click);
    connect(group.prior, &QPushButton::clicked, this, &TFQuestion::Button3Click);
    connect(group.next, &QPushButton::clicked, this, &TFQuestion::Button4Click);
    connect(group.last, &QPushButton::clicked, this, &TFQuestion::Button8Click);
    return group;
}

void TFQuestion::buildItemArea()
{
    ItemArea = new QFrame(this);
    ItemArea->setObjectName(QStringLiteral("ItemArea"));
    ItemArea->setGeometry(0, kItemAreaTop, kDesign.width(), 530);

    auto *numberCaption = new QLabel(QStringLiteral("題號"), ItemArea);
    numberCaption->setGeometry(4, 4, 52, 20);
    ItemNumber = makeValue(ItemArea);
    ItemNumber->setObjectName(QStringLiteral("ItemNumber"));
    ItemNumber->setGeometry(4, 24, 52, 30);
    QFont large = ItemNumber->font();
    large.setPointSize(16);
    ItemNumber->setFont(large);
    auto *pointsCaption = new QLabel(QStringLiteral("配分"), ItemArea);
    pointsCaption->setGeometry(4, 64, 52, 20);
    ItemPoints = makeValue(ItemArea);
    ItemPoints->setObjectName(QStringLiteral("ItemPoints"));
    ItemPoints->setGeometry(4, 84, 52, 24);

    QuestionText = makeReadOnlyText(ItemArea);
    QuestionText->setObjectName(QStringLiteral("QuestionText"));
    QuestionText->setAccessibleName(QStringLiteral("題目"));
    QuestionText->setGeometry(kTextLeft, 4, kTextsAlone, kChoiceTops[0] - 9);
    connect(QuestionText, &PaperTextBox::doubleClicked, this, [this] { ItemTextDblClick(QuestionText); });

    AnswerSelector = new QFrame(ItemArea);
    AnswerSelector->setObjectName(QStringLiteral("AnswerSelector"));
    AnswerSelector->setGeometry(18, kChoiceTops[0] - 22, 40,
                                kChoiceTops[3] + kChoiceHeight - kChoiceTops[0] + 22);
    auto *selectorCaption = new QLabel(QStringLiteral("選"), AnswerSelector);
    selectorCaption->setAlignment(Qt::AlignCenter);
    selectorCaption->setGeometry(0, 0, 40, 20);
    RadioGroup2 = new QButtonGroup(this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    AnswerMarker = new QLabel(QStringLiteral("✸"), ItemArea);
    AnswerMarker->setObjectName(QStringLiteral("AnswerMarker"));
    AnswerMarker->setStyleSheet(QStringLiteral("QLabel { color: #c00000; }"));
    AnswerMarker->setGeometry(0, kChoiceTops[0], 18, 24);
    AnswerMarker->hide();
    for (int i = 0; i < 4; ++i) {
        const QString letter = PaperNavigation::answerOfIndex(i);
        auto *entry = new QRadioButton(letter, AnswerSelector);
        entry->setGeometry(4, kChoiceTops[i] - AnswerSelector->y() + 2, 36, 22);
        RadioGroup2->addButton(entry, i);
        ChoiceText[i] = makeReadOnlyText(ItemArea);
        ChoiceText[i]->setObjectName(QStringLiteral("ChoiceText") + letter);
        ChoiceText[i]->setAccessibleName(QStringLiteral("選項") + letter);
        ChoiceText[i]->setGeometry(kTextLeft, kChoiceTops[i], kTextsAlone, kChoiceHeight - 4);
        PaperTextBox *box = ChoiceText[i];
        connect(box, &PaperTextBox::doubleClicked, this, [this, box] { ItemTextDblClick(box); });
    }

    Decoration = new QLabel(ItemArea);
    Decoration->setObjectName(QStringLiteral("Decoration"));
    Decoration->setGeometry(0, 486, kDesign.width(), 44);
    Decoration->setPixmap(decoration(Decoration->size()));
    // The proctor's spot: a bare patch of the decoration.
    Image6 = new QLabel(Decoration);
    Image6->setObjectName(QStringLiteral("Image6"));
    Image6->setGeometry(Decoration->width() - 34 - 6, (Decoration->height() - 27) / 2, 34, 27);

    ItemPicture = new PicturePanel(PictureGeometry::Panel::Item, this);
    ItemPicture->setObjectName(QStringLiteral("ItemPicture"));
    ItemPicture->setScreenSize(screenSize());
}

void TFQuestion::buildBottomBand()
{
    const int top = kItemAreaTop + 530 + 4;
    ExamTimes = new QLabel(this);
    ExamTimes->setObjectName(QStringLiteral("ExamTimes"));
    ExamTimes->setGeometry(8, top, 600, 24);
    CopyDrives = new QLabel(this);
    CopyDrives->setObjectName(QStringLiteral("CopyDrives"));
    CopyDrives->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CopyDrives->setGeometry(616, top, 400, 24);

    NavigationBottom = buildNavigation(this);
    NavigationBottom.frame->setObjectName(QStringLiteral("NavigationBottom"));
    NavigationBottom.frame->setGeometry(8, top + 28, 440, 34);
    BitBtn3 = makeButton(QStringLiteral("☑ 繳交試卷"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(690, top + 28, 160, 34);
    Button25 = makeButton(QStringLiteral("離  開"), this);
    Button25->setObjectName(QStringLiteral("Button25"));
    Button25->setGeometry(866, top + 28, 150, 34);
    connect(Button25, &QPushButton::clicked, this, &TFQuestion::Button25Click);

    InformationLine = new QLabel(this);
    InformationLine->setObjectName(QStringLiteral("InformationLine"));
    InformationLine->setWordWrap(true);
    InformationLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    InformationLine->setGeometry(8, top + 66, 1008, 44);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, top + 114, 1008, 18);
    ProgressBar1->hide();
}

void TFQuestion::buildFillPage()
{
    FillPage = new QFrame(this);
    FillPage->setObjectName(QStringLiteral("FillPage"));
    FillPage->setFrameStyle(QFrame::Panel | QFrame::Raised);
    fill(FillPage, kPageColour);
    FillPage->setGeometry(kPage);
    FillPage->hide();

    FillInfo = new QLabel(FillPage);
    FillInfo->setObjectName(QStringLiteral("FillInfo"));
    FillInfo->setGeometry(5, 4, 690, 26);
    FillWarning = new QLabel(FillPage);
    FillWarning->setObjectName(QStringLiteral("FillWarning"));
    FillWarning->setGeometry(700, 4, 319, 26);
    FillWarning->hide();

    Memo4 = makeReadOnlyText(FillPage);
    Memo4->setObjectName(QStringLiteral("Memo4"));
    Memo4->setAccessibleName(QStringLiteral("填充題題目"));
    Memo4->setGeometry(5, 34, 690, 540);
    connect(Memo4, &PaperTextBox::mouseReleased, this, &TFQuestion::Memo4MouseUp);
    connect(Memo4, &PaperTextBox::doubleClicked, this, &TFQuestion::Memo4DblClick);

    ListBox1 = new QListWidget(FillPage);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("考生填充答案"));
    ListBox1->setGeometry(695, 34, kAnswerListWidth, 590);
    setReadingFont(ListBox1);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFQuestion::ListBox1Click);
    connect(ListBox1, &QListWidget::itemClicked, this, &TFQuestion::ListBox1Click);

    ComboBox13 = new QComboBox(FillPage);
    ComboBox13->setObjectName(QStringLiteral("ComboBox13"));
    ComboBox13->setMaxVisibleItems(20);
    ComboBox13->setGeometry(50, 582, 90, 30);
    QLabel *blankCaption = AccessibleNames::captionFor(QStringLiteral("題號"), ComboBox13);
    blankCaption->setGeometry(5, 582, 42, 30);
    connect(ComboBox13, &QComboBox::activated, this, &TFQuestion::ComboBox13Click);
    FillPoints = new QLineEdit(FillPage);
    FillPoints->setObjectName(QStringLiteral("FillPoints"));
    FillPoints->setReadOnly(true);
    FillPoints->setGeometry(200, 582, 70, 30);
    QLabel *pointsCaption = AccessibleNames::captionFor(QStringLiteral("配分"), FillPoints);
    pointsCaption->setGeometry(150, 582, 46, 30);

    FillEntryGroup = new QFrame(FillPage);
    FillEntryGroup->setObjectName(QStringLiteral("FillEntryGroup"));
    FillEntryGroup->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    FillEntryGroup->setGeometry(300, 618, 395, 44);
    FillEntry = new QLineEdit(FillEntryGroup);
    FillEntry->setObjectName(QStringLiteral("FillEntry"));
    FillEntry->setPlaceholderText(QStringLiteral("請在此處填入答案"));
    FillEntry->setToolTip(QStringLiteral("請在此處填入答案"));
    FillEntry->setGeometry(4, 6, 300, 32);
    setReadingFont(FillEntry);
    Button14 = makeButton(QStringLiteral("填答"), FillEntryGroup);
    Button14->setObjectName(QStringLiteral("Button14"));
    Button14->setGeometry(310, 6, 80, 32);
    FillAnswerCaption = new QLabel(QStringLiteral("考生回答欄"), FillPage);
    FillAnswerCaption->setObjectName(QStringLiteral("FillAnswerCaption"));
    FillAnswerCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AccessibleNames::label(FillAnswerCaption, FillEntry);
    placeFillAnswerCaption();

    Button13 = makeButton(kBackToChoice, FillPage);
    Button13->setObjectName(QStringLiteral("Button13"));
    Button13->setGeometry(695, 630, kAnswerListWidth, 34);
    connect(Button13, &QPushButton::clicked, this, &TFQuestion::Button13Click);

    FillPicture = new PicturePanel(PictureGeometry::Panel::Fill, FillPage);
    FillPicture->setObjectName(QStringLiteral("FillPicture"));
    FillPicture->setHost(Memo4);
    FillPicture->setScreenSize(screenSize());
}

void TFQuestion::buildEssayPage()
{
    EssayPage = new QFrame(this);
    EssayPage->setObjectName(QStringLiteral("EssayPage"));
    EssayPage->setFrameStyle(QFrame::Panel | QFrame::Raised);
    fill(EssayPage, kPageColour);
    EssayPage->setGeometry(kPage);
    EssayPage->hide();

    EssayInfo = new QLabel(EssayPage);
    EssayInfo->setObjectName(QStringLiteral("EssayInfo"));
    EssayInfo->setGeometry(5, 4, 700, 26);
    EssayWarning = new QLabel(EssayPage);
    EssayWarning->setObjectName(QStringLiteral("EssayWarning"));
    EssayWarning->setGeometry(710, 4, 309, 26);
    EssayWarning->hide();
    EssayHeader = makeValue(EssayPage);
    EssayHeader->setObjectName(QStringLiteral("EssayHeader"));
    EssayHeader->setGeometry(5, 34, 500, 22);
    EssayQuestion = makeReadOnlyText(EssayPage);
    EssayQuestion->setObjectName(QStringLiteral("EssayQuestion"));
    EssayQuestion->setAccessibleName(QStringLiteral("題目"));
    EssayQuestion->setGeometry(5, 58, 500, 200);
    connect(EssayQuestion, &PaperTextBox::doubleClicked, this, &TFQuestion::EssayQuestionDblClick);
    EssayAnswer = new QPlainTextEdit(EssayPage);
    EssayAnswer->setObjectName(QStringLiteral("EssayAnswer"));
    EssayAnswer->setGeometry(5, 286, 500, 334);
    setReadingFont(EssayAnswer);
    QLabel *answerCaption = AccessibleNames::captionFor(QStringLiteral("回答欄"), EssayAnswer);
    answerCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    answerCaption->setGeometry(5, 262, 500, 22);
    EssayOverview = makeReadOnlyText(EssayPage);
    EssayOverview->setObjectName(QStringLiteral("EssayOverview"));
    EssayOverview->setGeometry(515, 58, 504, 562);
    EssayOverviewCaption =
        AccessibleNames::captionFor(QStringLiteral("全部回答內容(檢視用，不可編輯)"), EssayOverview);
    EssayOverviewCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    EssayOverviewCaption->setGeometry(515, 34, 504, 22);
    connect(EssayOverview, &PaperTextBox::doubleClicked, this, &TFQuestion::EssayOverviewDblClick);

    const int row = 628;
    EssayFirst = makeButton(QStringLiteral("||"), EssayPage);
    EssayFirst->setObjectName(QStringLiteral("EssayFirst"));
    EssayFirst->setAccessibleDescription(QStringLiteral("第一題"));
    EssayFirst->setGeometry(5, row, 44, 34);
    EssayPrior = makeButton(QStringLiteral("<<上一題"), EssayPage);
    EssayPrior->setObjectName(QStringLiteral("EssayPrior"));
    EssayPrior->setGeometry(53, row, 100, 34);
    EssayNext = makeButton(QStringLiteral("下一題>>"), EssayPage);
    EssayNext->setObjectName(QStringLiteral("EssayNext"));
    EssayNext->setGeometry(157, row, 100, 34);
    EssayLast = makeButton(QStringLiteral("||"), EssayPage);
    EssayLast->setObjectName(QStringLiteral("EssayLast"));
    EssayLast->setAccessibleDescription(QStringLiteral("最後題"));
    EssayLast->setGeometry(261, row, 44, 34);
    EssayPosition = new QLabel(EssayPage);
    EssayPosition->setObjectName(QStringLiteral("EssayPosition"));
    EssayPosition->setGeometry(313, row, 200, 34);
    OverviewToggle = makeButton(QStringLiteral("暫不檢試"), EssayPage);
    OverviewToggle->setObjectName(QStringLiteral("OverviewToggle"));
    OverviewToggle->setGeometry(540, row, 110, 34);
    SpecialCharacters = makeButton(QStringLiteral("特殊字元"), EssayPage);
    SpecialCharacters->setObjectName(QStringLiteral("SpecialCharacters"));
    SpecialCharacters->setGeometry(656, row, 110, 34);
    Button12 = makeButton(kBackToChoice, EssayPage);
    Button12->setObjectName(QStringLiteral("Button12"));
    Button12->setGeometry(780, row, 239, 34);
    connect(EssayFirst, &QPushButton::clicked, this, &TFQuestion::EssayFirstClick);
    connect(EssayPrior, &QPushButton::clicked, this, &TFQuestion::EssayPriorClick);
    connect(EssayNext, &QPushButton::clicked, this, &TFQuestion::EssayNextClick);
    connect(EssayLast, &QPushButton::clicked, this, &TFQuestion::EssayLastClick);
    connect(OverviewToggle, &QPushButton::clicked, this, &TFQuestion::OverviewToggleClick);
    connect(SpecialCharacters, &QPushButton::clicked, this, &TFQuestion::SpecialCharactersClick);
    connect(Button12, &QPushButton::clicked, this, &TFQuestion::Button12Click);

    EssayPicture = new PicturePanel(PictureGeometry::Panel::Essay, EssayPage);
    EssayPicture->setObjectName(QStringLiteral("EssayPicture"));
    EssayPicture->setHost(EssayOverview);
    EssayPicture->setScreenSize(screenSize());

    SpecialPanel = new QFrame(EssayPage);
    SpecialPanel->setObjectName(QStringLiteral("SpecialPanel"));
    SpecialPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    fill(SpecialPanel, Qt::white);
    SpecialPanel->resize(kSpecialPanel);
    SpecialPanel->hide();
    SpecialText = new QPlainTextEdit(SpecialPanel);
    SpecialText->setObjectName(QStringLiteral("SpecialText"));
    SpecialText->setAccessibleName(QStringLiteral("特殊字元"));
    SpecialText->setReadOnly(true);
    SpecialText->setPlainText(SpecialSymbols::text());
    SpecialText->setGeometry(5, 5, kSpecialPanel.width() - 10, kSpecialPanel.height() - 48);
    SpecialClose = makeButton(QStringLiteral("關     閉"), SpecialPanel);
    SpecialClose->setObjectName(QStringLiteral("SpecialClose"));
    SpecialClose->setGeometry(kSpecialPanel.width() - 125, kSpecialPanel.height() - 39, 120, 34);
    connect(SpecialClose, &QPushButton::clicked, this, &TFQuestion::SpecialCloseClick);
}

// Creating, showing, activating and closing

void TFQuestion::FormCreate()
{
    NewRes(1024, 768);
    // The answer sheet is reset first, here (iniTFAnswer); the picture cache of the page starts
    // with its one empty entry in m_pictures.
    TCM1 &module = m_context.module;
    ShowMessageIfAny(m_loading.openItems().message);
    const PaperParts parts = PaperParts::ofSession(module);
    m_itemCount = m_loading.loadChoiceItems(Paper, parts.choice);
    fillHeader();
    if (parts.choice && m_itemCount > 0) {
        ItemPicture->setGeometry(PictureGeometry::itemPanel());
        checkButton(RadioGroup2, -1);
        checkButton(RadioGroup1, -1);
        enableChoicePage(true);
        ItemCount->setText(QString::number(m_itemCount));
        AnsweredCount->setText(QStringLiteral("0"));
        UnansweredCount->setText(QString::number(m_itemCount));
        ComboBox5->clear();
        for (int k = 1; k <= m_itemCount; ++k)
            ComboBox5->addItem(QString::number(k));
        ComboBox5->setCurrentIndex(0);
        ItemNumber->setText(QStringLiteral("1"));
        module.CDSExamitem->first();
        DataSource1DataChange();
    } else {
        module.CDSExamitem->close();
        enableChoicePage(false);
        ItemPoints->setText(QStringLiteral("X"));
        ItemCount->setText(QStringLiteral("0"));
        ItemPicture->hide();
    }

    const AttemptStart::Result started = m_start.begin(m_rehearsal);
    Elapsed = started.elapsed;
    ElapsedTime->setText(SessionCaptions::elapsedTime(Elapsed.ExamMin, Elapsed.ExamSec));
    ShowMessageIfAny(started.message);
    Button25->setVisible(module.UserRole != 1);
    Timer1->start();
    CopyDrives->setText(SessionCaptions::copyDrives(module.SaveArray, module.HardDiskArray));
    ExamTimes->setText(SessionCaptions::examTimes(module.Examdate, module.ExamDuration));
    RecoverAnswer();
}

void TFQuestion::fillHeader()
{
    const TCM1 &module = m_context.module;
    showOneEntry(YearBox, QString::number(module.ExamYear));
    showOneEntry(DeptBox, module.Userdept);
    showOneEntry(CourseBox, module.ExamCourse);
    showOneEntry(TypeBox, module.ExamType);
    showOneEntry(SemesterBox, QString::number(module.ExamSemester));
    StudentId->setText(module.UserID);
    StudentName->setText(module.UserName);
    ExamLength->setText(QString::number(module.ExamDuration));
}

void TFQuestion::enableChoicePage(bool enabled)
{
    for (QWidget *part :
         {NavigationTop.frame, NavigationBottom.frame, StatusBand, ControlBand, AnswerSelector})
        part->setEnabled(enabled);
}

void TFQuestion::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shown once, when the session starts; a window that comes back to the front is not shown anew.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFQuestion::FormShow()
{
    const PaperParts parts = PaperParts::ofExamRow(*m_context.module.CDSXumexamid);
    if (parts.choice || !(parts.fill || parts.essay))
        return;
    if (parts.fill)
        Button1Click();
    else
        Button11Click();
    // Without multiple-choice items the hand-in button is on the page underneath.
    for (QPushButton *back : {Button13, Button12}) {
        back->setText(kToHandIn);
        back->setAccessibleName(kToHandIn);
    }
}

bool TFQuestion::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TFQuestion::FormActivate()
{
    const TCM1 &module = m_context.module;
    const QString notice = ExamNotice::notice(PaperParts::ofSession(module), m_itemCount, module.ChoiceScore,
                                              module.FillScore, module.AnsScore);
    InformationLine->setText(ExamNotice::informationLine(notice, ExamNotice::mailNotice(module.IsEmail),
                                                         ExamNotice::checkingNotice(module.isCheck)));
    ChangeAnsPos();
    Button11->setEnabled(module.IsAnsQuiz == 1);
    Button1->setEnabled(module.IsFillQuiz == 1);
}

void TFQuestion::keyPressEvent(QKeyEvent *event)
{
    // Escape would reject the dialog: the paper is never left by a key.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFQuestion::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TFQuestion::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    Timer1->stop();
    Media->leave();
    TCM1 &module = m_context.module;
    module.CDSExamitem->close();
    module.CDSExamScore->close();
    SessionCleanup::removeFiles(m_context.settings.workingFolder(),
                                SessionCleanup::fileNames(module.FillPicArray, module.AnsPicArray));
}

void TFQuestion::Button25Click()
{
    setStayOnTop(false);
    close();
}

// Changing the flags of a shown dialog would hide it, and hiding a dialog ends its modal run: the
// window system is told directly instead.
void TFQuestion::setStayOnTop(bool onTop)
{
    Qt::WindowFlags flags = windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
        overrideWindowFlags(flags);
        if (QWindow *window = windowHandle())
            window->setFlags(flags);
    }
    if (onTop && isVisible()) {
        raise();
        activateWindow();
    }
}

QSize TFQuestion::screenSize() const
{
    const QSize screen = m_context.workstation.screenSize();
    return screen.isEmpty() ? kDesign : screen;
}

// The multiple-choice page

int TFQuestion::currentItem() const
{
    const ClientDataSet &items = *m_context.module.CDSExamitem;
    return items.isActive() && !items.isEmpty() ? items.recordNo() - 1 : -1;
}

bool TFQuestion::currentItemHasPicture() const
{
    return currentItem() >= 0 && m_context.module.CDSExamitem->integer(QStringLiteral("isimage")) > 0;
}

void TFQuestion::DataSource1DataChange()
{
    const ClientDataSet &items = *m_context.module.CDSExamitem;
    if (currentItem() < 0)
        return;
    ItemPoints->setText(QString::number(items.number(QStringLiteral("score"))));
    QuestionText->setPlainText(trimmedEnd(items.text(QStringLiteral("question"))));
    const char *choices[4] = {"choicea", "choiceb", "choicec", "choiced"};
    for (int i = 0; i < 4; ++i)
        ChoiceText[i]->setPlainText(trimmedEnd(items.text(QString::fromLatin1(choices[i]))));
    CheckImageitem();
}

void TFQuestion::CheckImageitem()
{
    const int id =
        currentItemHasPicture() ? m_context.module.CDSExamitem->integer(QStringLiteral("isimage")) : 0;
    ItemPicture->clearPicture();
    if (id > 0) {
        // The download placed the item's picture beside the program; a missing file stays empty.
        const QImage picture = PictureFetch(m_context).loadSaved(id);
        if (!picture.isNull())
            ItemPicture->showPicture(id, picture);
        ItemPicture->setGeometry(PictureGeometry::itemPanel());
        ItemPicture->show();
        ItemPicture->raise();
    }
    placeItemTexts(id > 0);
}

void TFQuestion::placeItemTexts(bool beside)
{
    const int width = beside ? kTextsBesidePicture : kTextsAlone;
    QuestionText->resize(width, QuestionText->height());
    for (PaperTextBox *choice : ChoiceText)
        choice->resize(width, choice->height());
}

void TFQuestion::ChangeAnsPos()
{
    const int index = RadioGroup2->checkedId();
    AnswerMarker->setVisible(index >= 0);
    if (index >= 0)
        AnswerMarker->move(0, kChoiceTops[index]);
}

void TFQuestion::CheckMark()
{
    const TCM1 &module = m_context.module;
    const int item = currentItem();
    const QVector<int> *highlights[4] = {&module.ItemA, &module.ItemB, &module.ItemC, &module.ItemD};
    for (int i = 0; i < 4; ++i)
        ChoiceText[i]->setTextColour(highlights[i]->value(item) == 1 ? Qt::red : Qt::black);
}

void TFQuestion::ReturnAns()
{
    checkButton(RadioGroup2, PaperNavigation::answerIndex(Paper.QStudAns.value(currentItem())));
}

void TFQuestion::setMarkSelector(const QString &mark, bool noMarkEntry)
{
    checkButton(RadioGroup1, PaperNavigation::markIndex(mark, noMarkEntry));
}

QString TFQuestion::selectedAnswer() const
{
    return PaperNavigation::answerOfIndex(RadioGroup2->checkedId());
}

void TFQuestion::keepSelectedAnswer()
{
    const int item = currentItem();
    if (item >= 0 && item < Paper.QStudAns.size())
        Paper.QStudAns[item] = selectedAnswer();
}

void TFQuestion::restartClickTime()
{
    m_context.module.Clicktime = m_context.workstation.tickCount();
}

void TFQuestion::goToItem(int index)
{
    ClientDataSet &items = *m_context.module.CDSExamitem;
    if (!items.setRecordNo(index + 1))
        return;
    DataSource1DataChange();
    ItemNumber->setText(QString::number(index + 1));
    ComboBox5->setCurrentIndex(index);
    setMarkSelector(Paper.QMark.value(index), true);
    ReturnAns();
    ChangeAnsPos();
    CheckMark();
}

void TFQuestion::Button3Click()
{
    setStayOnTop(true);
    GetClickTime();
    restartClickTime();
    keepSelectedAnswer();
    const int item = currentItem();
    if (item > 0)
        goToItem(item - 1);
    noteCompletion();
}

void TFQuestion::Button4Click()
{
    setStayOnTop(true);
    GetClickTime();
    restartClickTime();
    keepSelectedAnswer();
    const int item = currentItem();
    if (item >= 0 && item + 1 < m_itemCount)
        goToItem(item + 1);
    else if (item >= 0)
        ShowMessage(PaperNavigation::lastItemMessage(PaperParts::ofSession(m_context.module),
                                                     PaperNavigation::LastItemBy::NextButton));
    noteCompletion();
}

void TFQuestion::Button5Click()
{
    GetClickTime();
    restartClickTime();
    ComboBox5->setCurrentIndex(0);
    ComboBox5Change();
    noteCompletion();
}

void TFQuestion::Button8Click()
{
    GetClickTime();
    restartClickTime();
    ComboBox5->setCurrentIndex(m_itemCount - 1);
    ComboBox5Change();
    if (currentItem() >= 0)
        ShowMessage(PaperNavigation::lastItemMessage(PaperParts::ofSession(m_context.module),
                                                     PaperNavigation::LastItemBy::LastButton));
    noteCompletion();
}

void TFQuestion::ComboBox5Change()
{
    update();
    ClientDataSet &items = *m_context.module.CDSExamitem;
    const int index = ComboBox5->currentIndex();
    if (!items.isActive() || !items.setRecordNo(index + 1))
        return;
    DataSource1DataChange();
    ItemNumber->setText(QString::number(index + 1));
    ReturnAns();
    ChangeAnsPos();
    CheckMark();
    setMarkSelector(Paper.QMark.value(index), false);
}

// The minute at which every item had an answer, as the counters show it.
void TFQuestion::noteCompletion()
{
    if (ItemCount->text() == AnsweredCount->text() && UnansweredCount->text() == QLatin1String("0"))
        Elapsed.ExamMinute = Elapsed.ExamMin;
}

void TFQuestion::ItemTextDblClick(PaperTextBox *box)
{
    const std::optional<int> id = PictureFetch::pictureNumber(box->selectedText());
    if (!id)
        return;
    const QImage picture = m_pictures.itemPicture(*id);
    placeItemTexts(!picture.isNull());
    if (picture.isNull()) {
        ItemPicture->clearPicture();
        return;
    }
    ItemPicture->setGeometry(PictureGeometry::itemPanel());
    ItemPicture->showPicture(*id, picture);
    ItemPicture->raise();
}

// The fill-in page

void TFQuestion::Button1Click()
{
    if (PaperParts::ofSession(m_context.module).essay)
        Button12Click();
    FillPage->setGeometry(kPage);
    FillPage->show();
    FillPage->raise();
    if (!Paper.FillCheck) {
        QString passage;
        const PaperLoading::Result loaded = m_loading.loadFillIn(Paper, &passage);
        if (loaded.step == PaperLoading::Loaded) {
            const QSignalBlocker blockList(ListBox1);
            Memo4->setPlainText(passage);
            ComboBox13->clear();
            ListBox1->clear();
            for (int k = 1; k <= Paper.blankCount(); ++k) {
                ComboBox13->addItem(QStringLiteral("(%1)").arg(k));
                ListBox1->addItem(QString());
            }
        }
        ShowMessageIfAny(loaded.message);
    }
    if (Paper.blankCount() > 0) {
        ComboBox13->setCurrentIndex(0);
        ComboBox13Click();
    }
    ListBox1->resize(kAnswerListWidth, ListBox1->height());
    const TCM1 &module = m_context.module;
    FillInfo->setText(
        SessionCaptions::fillInfo(module.Examid, module.TestVersion, Paper.blankCount(), module.FillScore));
    EssayPage->hide();
    ItemPicture->hide();
    EssayPicture->hide();
    placeFillAnswerCaption();
}

void TFQuestion::placeFillAnswerCaption()
{
    const QRect group = FillEntryGroup->geometry();
    const int width = FillAnswerCaption->sizeHint().width();
    FillAnswerCaption->setGeometry(group.left() - 5 - width, group.top(), width, group.height());
}

void TFQuestion::Button13Click()
{
    Media->leave();
    FillPicture->hide();
    FillPage->hide();
    restartClickTime();
    ItemPicture->setVisible(currentItemHasPicture());
    // The timed fill-in answer file is written here.
}

void TFQuestion::showBlank(int index)
{
    FillPoints->setText(Paper.ScoreList.value(index));
    const QListWidgetItem *line = ListBox1->item(index);
    FillEntry->setText(line ? PaperNavigation::answerOfLine(line->text()) : QString());
    const QSignalBlocker blockList(ListBox1);
    ListBox1->setCurrentRow(index);
    ComboBox13->setCurrentIndex(index);
}

void TFQuestion::ComboBox13Click()
{
    const int index = ComboBox13->currentIndex();
    if (index < 0 || index >= Paper.blankCount())
        return;
    showBlank(index);
    if (FillPage->isVisibleTo(this)) {
        Memo4->selectFirst(ComboBox13->currentText());
        Memo4->setFocus();
    }
}

void TFQuestion::ListBox1Click()
{
    const int index = ListBox1->currentRow();
    if (index < 0 || index >= Paper.blankCount())
        return;
    showBlank(index);
    FillEntry->setFocus();
}

void TFQuestion::Memo4MouseUp()
{
    const int index = PaperNavigation::blankFromSelection(Memo4->selectedText(), Paper.blankCount());
    if (index < 0)
        return;
    showBlank(index);
    FillEntry->setFocus();
}

void TFQuestion::Memo4DblClick()
{
    Media->leave();
    const MediaLink link =
        MediaLink::resolve(Memo4->caretLine(), Memo4->selectedText(), m_context.settings.mediaServerBase());
    switch (link.kind) {
    case MediaLink::Nothing:
        return;
    case MediaLink::Video:
    case MediaLink::WebPicture:
    case MediaLink::WebAddress:
        Media->open(link.url, Memo4->mapTo(this, QPoint(0, 0)).y());
        Media->raise();
        return;
    case MediaLink::Refused:
        ShowMessageIfAny(link.message);
        return;
    case MediaLink::Picture:
        break;
    }
    const QImage picture = m_pictures.picture(link.pictureId);
    if (picture.isNull()) {
        FillPicture->clearPicture();
        return;
    }
    FillPicture->setGeometry(PictureGeometry::besidePassage(Memo4->geometry()));
    FillPicture->showPicture(link.pictureId, picture);
    FillPicture->raise();
}

// The essay page

void TFQuestion::Button11Click()
{
    Media->leave();
    Button13Click();
    EssayPage->setGeometry(kPage);
    EssayPage->show();
    EssayPage->raise();
    if (!Paper.AnsCheck) {
        const PaperLoading::Result loaded = m_loading.loadEssays(Paper);
        if (loaded.step == PaperLoading::Loaded)
            showEssayQuestion();
        ShowMessageIfAny(loaded.message);
    }
    FillPage->hide();
    ItemPicture->hide();
    FillPicture->hide();
    const TCM1 &module = m_context.module;
    EssayInfo->setText(SessionCaptions::essayInfo(module.Examid, Paper.essayCount(), module.AnsScore));
    EssayHeader->setText(SessionCaptions::essayHeader(Paper.QFlag));
    EssayPosition->setText(SessionCaptions::essayPosition(Paper.QFlag, Paper.essayCount()));
}

void TFQuestion::Button12Click()
{
    sendExamAns();
    EssayPage->hide();
    restartClickTime();
    ItemPicture->setVisible(currentItemHasPicture());
    // The timed essay answer file is written here.
}

void TFQuestion::showEssayQuestion()
{
    EssayQuestion->setPlainText(Paper.QItemList.value(Paper.QFlag));
    EssayAnswer->setPlainText(Paper.QAnswerList.value(Paper.QFlag));
}

void TFQuestion::moveEssay(EssayMove move)
{
    sendExamAns();
    // The overview of every answer is rebuilt here, before the question changes.
    Paper.QFlag = PaperNavigation::essayIndex(move, Paper.QFlag, Paper.essayCount());
    showEssayQuestion();
    EssayHeader->setText(SessionCaptions::essayHeader(Paper.QFlag, Paper.QAnsScoreList.value(Paper.QFlag)));
    EssayPosition->setText(SessionCaptions::essayPosition(Paper.QFlag, Paper.essayCount()));
    if (move != EssayMove::Prior)
        EssayAnswer->setFocus();
}

void TFQuestion::EssayFirstClick()
{
    moveEssay(EssayMove::First);
}

void TFQuestion::EssayPriorClick()
{
    moveEssay(EssayMove::Prior);
}

void TFQuestion::EssayNextClick()
{
    moveEssay(EssayMove::Next);
}

void TFQuestion::EssayLastClick()
{
    moveEssay(EssayMove::Last);
}

void TFQuestion::OverviewToggleClick()
{
    const bool show = !EssayOverview->isVisibleTo(EssayPage);
    EssayOverview->setVisible(show);
    EssayOverviewCaption->setVisible(show);
    OverviewToggle->setText(show ? QStringLiteral("暫不檢試") : QStringLiteral("檢試內容"));
    OverviewToggle->setAccessibleName(OverviewToggle->text());
}

void TFQuestion::SpecialCharactersClick()
{
    SpecialPanel->setGeometry(PictureGeometry::specialCharacters(kSpecialPanel, screenSize()));
    SpecialPanel->show();
    SpecialPanel->raise();
    EssayPicture->hide();
}

void TFQuestion::SpecialCloseClick()
{
    SpecialPanel->hide();
}

void TFQuestion::EssayOverviewDblClick()
{
    const std::optional<int> id = PictureFetch::pictureNumber(EssayOverview->selectedText());
    if (!id)
        return;
    const QImage picture = m_pictures.essayOverviewPicture(*id);
    if (picture.isNull()) {
        EssayPicture->clearPicture();
        return;
    }
    EssayPicture->setGeometry(
        PictureGeometry::besideOverview(EssayPicture->geometry(), EssayOverview->geometry()));
    EssayPicture->showPicture(*id, picture);
    EssayPicture->raise();
}

void TFQuestion::EssayQuestionDblClick()
{
    const std::optional<int> id = PictureFetch::pictureNumber(EssayQuestion->selectedText());
    if (!id)
        return;
    const QImage picture = m_pictures.picture(*id);
    if (picture.isNull()) {
        EssayPicture->clearPicture();
        return;
    }
    EssayPicture->setGeometry(PictureGeometry::overQuestionOverview(EssayOverview->geometry()));
    EssayPicture->showPicture(*id, picture);
    EssayPicture->raise();
    SpecialPanel->hide();
}

// What the answering, the clock, the backups and the hand-in fill in.

// Each second: the elapsed time, the clock check, the last-minute warning, time-up.
void TFQuestion::Timer1Timer() {}

// The click-log row of the item being left.
void TFQuestion::GetClickTime() {}

// The answer sheet's cell of the item on screen.
void TFQuestion::FillAns() {}

// The local file of the multiple-choice answers.
void TFQuestion::CreateAnsPaper() {}

// The backup row of the essay answer on screen.
void TFQuestion::sendExamAns() {}

// The answers of an interrupted attempt, read back from the backups.
void TFQuestion::RecoverAnswer() {}
