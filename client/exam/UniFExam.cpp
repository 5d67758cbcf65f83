#include "UniFExam.h"

#include "AnswerSheet.h"
#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "EssayOverview.h"
#include "FillAnswerLine.h"
#include "forms/AccessibleNames.h"
#include "forms/WindowStyle.h"
#include "MediaLink.h"
#include "MediaPanel.h"
#include "PaperTextBox.h"
#include "PaperWidgets.h"
#include "PictureFetch.h"
#include "PictureGeometry.h"
#include "PicturePanel.h"
#include "ProctorPrompt.h"
#include "SessionCaptions.h"
#include "settings/Settings.h"
#include "SpecialSymbols.h"
#include "UniAnsStatus.h"
#include "workstation/Workstation.h"
#include "workstation/WorkstationOperations.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTimer>

using namespace xumexam;
using namespace PaperWidgets;
using PaperNavigation::EssayMove;

// The window now open, for code outside the class. The constructor sets it and the destructor
// clears it, so a reader has to allow for null between sittings.
TFQuestion *FQuestion = nullptr;

namespace {

const QColor kSkyBlue(0xa6, 0xca, 0xf0);
const QColor kPageColour(0xd4, 0xe6, 0xf8);
// The pages are laid out by hand in these coordinates. The same size stands in when the
// workstation reports an empty screen size.
const QSize kDesign(1024, 768);
// Covers everything below the three bands at the top, whose heights add up to 30 + 28 + 32 = 90,
// and ends at 90 + 670 = 760, inside the 768 of the design height.
const QRect kPage(0, 90, 1024, 670);
const int kItemAreaTop = 90;
// The tops of the four choice texts in the item area; the marker "✸" stands beside them.
const int kChoiceTops[4] = {147, 232, 316, 400};
// The pitch of a choice, not the height of its box. The boxes are made 4 lower, 76, so the first
// ends at 147 + 76 = 223 and leaves 9 free before the second at 232.
const int kChoiceHeight = 80;
const int kTextLeft = 60;
// With kTextLeft the texts end at 60 + 960 = 1020, just inside the design width of 1024.
const int kTextsAlone = 960;
// With kTextsLeft at 60 the texts end at 650, which leaves the right-hand side of the item area
// free for the picture.
const int kTextsBesidePicture = 590;
const int kAnswerListWidth = 324;
const QSize kSpecialPanel(420, 330);
const QString kBackToChoice = QStringLiteral("回到選擇題");
const QString kToHandIn = QStringLiteral("繳交試卷頁");
const QString kLastMinute = QStringLiteral("考試時間到將在無提示下自動繳卷!");
const QRect kResultPanel(3, 156, 1020, 600);
// The line that stands alone on the result panel moves to the middle of the two places.
const int kChoiceResultTop = 60;
const int kFillResultTop = 120;
const int kAloneResultTop = 90;

// Drops white space, line breaks included, from the end only, so an indented first line keeps its
// indent: "  x \r\n" becomes "  x". Text made of nothing but white space comes back empty.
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
    // A new QPixmap has undefined contents, so the gradient has to cover the whole rectangle
    // before the text is drawn on it.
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
      m_context(UseCaseContext::current()), m_session(m_context, rehearsal), Paper(m_session.Paper),
      Elapsed(m_session.Elapsed), m_rehearsal(rehearsal)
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
    buildResultPanel();
    Media = new MediaPanel(this);
    Media->setObjectName(QStringLiteral("Media"));
    Media->setScreenSize(screenSize());
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFQuestion::Timer1Timer);
    AccessibleNames::nameButtonsByCaption(this);
    if (FAnswer)
        FAnswer->follow(
            this, ComboBox5, [this] { ComboBox5Change(); }, AnswerMarker);

    FormCreate();
}

// The pointer is cleared only if it still means this object, so that destroying an older window
// does not wipe out the pointer to a newer one.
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
    // addStretch belongs to the box layouts and not to QLayout, hence the cast; it relies on
    // makeBand having installed a QHBoxLayout. The stretch pushes the two page buttons to the
    // right.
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
    TimeLeft = addCaptionedValue(StatusBand, QStringLiteral("剩餘時間: "));
    ExamLength = addCaptionedValue(StatusBand, QStringLiteral("考試時間(分): "));
    StudentId = addCaptionedValue(StatusBand, QStringLiteral("學號: "));
    StudentName = addCaptionedValue(StatusBand, QStringLiteral("姓名:"));
    static_cast<QHBoxLayout *>(StatusBand->layout())->addStretch();

    ControlBand = makeBand(this, QRect(0, 58, kDesign.width(), 32));
    ControlBand->setObjectName(QStringLiteral("ControlBand"));
    auto *controls = static_cast<QHBoxLayout *>(ControlBand->layout());
    RadioGroup1 = new QButtonGroup(this);
    MarkSelector = makeMarkSelector(ControlBand, RadioGroup1);
    MarkSelector->setToolTip(QStringLiteral("▲: 不確定   ● : 需檢查    ■: 不知道"));
    connect(RadioGroup1, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RadioGroup1Click();
    });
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
    connect(BitBtn1, &QPushButton::clicked, this, &TFQuestion::BitBtn1Click);
}

TFQuestion::NavigationGroup TFQuestion::buildNavigation(QWidget *parent)
{
    NavigationCaptions captions;
    captions.first = QStringLiteral("||第一題");
    captions.prior = QStringLiteral("⇚上一題");
    captions.next = QStringLiteral("下一題⇛");
    captions.last = QStringLiteral("最後題||");
    const NavigationGroup group = makeNavigation(parent, captions);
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
    // The question takes the space down to 5 above the first choice: it starts at 4 and is 147 - 9
    // = 138 high, so it ends at 142.
    QuestionText->setGeometry(kTextLeft, 4, kTextsAlone, kChoiceTops[0] - 9);
    connect(QuestionText, &PaperTextBox::doubleClicked, this, [this] { ItemTextDblClick(QuestionText); });

    AnswerSelector = new QFrame(ItemArea);
    // The frame starts 22 above the first choice to make room for its caption and reaches the end
    // of the last one: y is 147 - 22 = 125 and the height 400 + 80 - 147 + 22 = 355.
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
        // The button's position is relative to the frame, while kChoiceTops counts from the item
        // area, so the frame's y is taken off. For the second choice that gives 232 - 125 + 2 =
        // 109, which puts the button 2 below the top of its text.
        entry->setGeometry(4, kChoiceTops[i] - AnswerSelector->y() + 2, 36, 22);
        // The id is the index that answerOfIndex turns into the letter, so checkedId can be used
        // directly both for the answer and as an index into kChoiceTops.
        RadioGroup2->addButton(entry, i);
        ChoiceText[i] = makeReadOnlyText(ItemArea);
        ChoiceText[i]->setObjectName(QStringLiteral("ChoiceText") + letter);
        ChoiceText[i]->setAccessibleName(QStringLiteral("選項") + letter);
        ChoiceText[i]->setGeometry(kTextLeft, kChoiceTops[i], kTextsAlone, kChoiceHeight - 4);
        PaperTextBox *box = ChoiceText[i];
        connect(box, &PaperTextBox::doubleClicked, this, [this, box] { ItemTextDblClick(box); });
        box->setContextMenuPolicy(Qt::ActionsContextMenu);
        AddMark[i] = new QAction(QStringLiteral("加註號"), box);
        RemoveMark[i] = new QAction(QStringLiteral("刪註號"), box);
        box->addAction(AddMark[i]);
        box->addAction(RemoveMark[i]);
        connect(AddMark[i], &QAction::triggered, this, [this, i] { MarkChoice(i, true); });
        connect(RemoveMark[i], &QAction::triggered, this, [this, i] { MarkChoice(i, false); });
    }
    // Reacts to any change that leaves a button checked, not just to a mouse click, so keyboard
    // selection is recorded too. Letting go of the previous button is ignored.
    connect(RadioGroup2, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RadioGroup2Click();
    });

    Decoration = new QLabel(ItemArea);
    Decoration->setObjectName(QStringLiteral("Decoration"));
    Decoration->setGeometry(0, 486, kDesign.width(), 44);
    Decoration->setPixmap(decoration(Decoration->size()));
    // The proctor's spot: a bare patch of the decoration.
    Image6 = new QLabel(Decoration);
    Image6->setObjectName(QStringLiteral("Image6"));
    // Sits 6 from the right edge and is centred in height: x is 1024 - 34 - 6 = 984 and y is (44 -
    // 27) / 2 = 8.
    Image6->setGeometry(Decoration->width() - 34 - 6, (Decoration->height() - 27) / 2, 34, 27);
    Image6->setAccessibleName(QStringLiteral("試務處理"));
    // A QLabel has no clicked signal, so eventFilter watches for the left button and calls
    // Image6Click. The right button goes to the context menu, whose entry calls N21Click.
    Image6->installEventFilter(this);
    Image6->setContextMenuPolicy(Qt::ActionsContextMenu);
    N21 = new QAction(QStringLiteral("試務處理"), Image6);
    Image6->addAction(N21);
    connect(N21, &QAction::triggered, this, &TFQuestion::N21Click);

    // The panel is a child of the window and not of ItemArea. Showing another page does not take
    // it away, so the handlers that change pages hide it and restore it themselves.
    ItemPicture = new PicturePanel(PictureGeometry::Panel::Item, this);
    ItemPicture->setObjectName(QStringLiteral("ItemPicture"));
    ItemPicture->setScreenSize(screenSize());
}

void TFQuestion::buildBottomBand()
{
    // The foot of the window is measured from here: 90 + 530 + 4 = 624. The lowest part, the
    // progress bar, ends at 624 + 114 + 18 = 756, still inside the design height.
    const int top = kItemAreaTop + 530 + 4;
    ExamTimes = new QLabel(this);
    ExamTimes->setObjectName(QStringLiteral("ExamTimes"));
    ExamTimes->setGeometry(8, top, 600, 24);
    CopyDrives = new QLabel(this);
    CopyDrives->setObjectName(QStringLiteral("CopyDrives"));
    CopyDrives->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CopyDrives->setGeometry(616, top, 400, 24);
    // Beside the exam times, placed by hand: the last-minute warning moves it.
    ClockCheck = makeValue(this);
    ClockCheck->setObjectName(QStringLiteral("ClockCheck"));
    ClockCheck->setGeometry(600, top, 300, 24);
    ClockCheck->hide();

    NavigationBottom = buildNavigation(this);
    NavigationBottom.frame->setObjectName(QStringLiteral("NavigationBottom"));
    NavigationBottom.frame->setGeometry(8, top + 28, 440, 34);
    BitBtn3 = makeButton(QStringLiteral("☑ 繳交試卷"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(690, top + 28, 160, 34);
    connect(BitBtn3, &QPushButton::clicked, this, &TFQuestion::BitBtn3Click);
    // Hidden from the start and given no place. The hand-in reaches its handler by calling
    // BitBtn2Click directly.
    BitBtn2 = makeButton(QStringLiteral("檢視試卷"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->hide();
    connect(BitBtn2, &QPushButton::clicked, this, &TFQuestion::BitBtn2Click);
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
    // The page is an opaque sheet laid over the multiple-choice page, which stays in place
    // underneath. FillPicture is its child and so disappears with it.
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
    // The row change catches the arrow keys, and the click catches a click on the row that is
    // already current, for which no row change is sent. Where both arrive, the second just shows
    // the same blank again.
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
    connect(Button14, &QPushButton::clicked, this, &TFQuestion::Button14Click);
    connect(FillEntry, &QLineEdit::returnPressed, this, &TFQuestion::Button14Click);
    // Sent for typing and for changes made by code, so showing another blank also refreshes the
    // count of empty blanks in the caption.
    connect(FillEntry, &QLineEdit::textChanged, this, &TFQuestion::FillEntryChange);
    FillAnswerCaption = new QLabel(QStringLiteral("考生回答欄"), FillPage);
    FillAnswerCaption->setObjectName(QStringLiteral("FillAnswerCaption"));
    FillAnswerCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AccessibleNames::label(FillAnswerCaption, FillEntry);
    // Needs the geometry of FillEntryGroup and the caption's text, so both are set before this
    // call.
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
    // Laid over the window in the same way as the fill-in page. EssayPicture and SpecialPanel are
    // its children, so leaving the page hides them as well.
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
    // setPlainText emits this signal too. Showing another essay therefore runs EssayAnswerChange,
    // which writes the same text back and rebuilds the overview.
    connect(EssayAnswer, &QPlainTextEdit::textChanged, this, &TFQuestion::EssayAnswerChange);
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

void TFQuestion::buildResultPanel()
{
    // Kept hidden until an upload succeeds. The two result lines get their places only in
    // showResultPanel, because these depend on which lines the paper has.
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    fill(Panel2, kPageColour);
    Panel2->setGeometry(kResultPanel);
    Panel2->hide();
    QFont large = paperFont();
    large.setPointSize(18);
    large.setBold(true);
    ResultTitle = new QLabel(QStringLiteral("電腦核分結果"), Panel2);
    ResultTitle->setObjectName(QStringLiteral("ResultTitle"));
    ResultTitle->setFont(large);
    ResultTitle->setAlignment(Qt::AlignCenter);
    ResultTitle->setGeometry(0, 10, kResultPanel.width(), 40);
    ChoiceResult = new QLabel(Panel2);
    ChoiceResult->setObjectName(QStringLiteral("ChoiceResult"));
    FillResult = new QLabel(Panel2);
    FillResult->setObjectName(QStringLiteral("FillResult"));
    for (QLabel *line : {ChoiceResult, FillResult}) {
        line->setFont(large);
        line->setAlignment(Qt::AlignCenter);
    }
    ResultDone = new QLabel(QStringLiteral("試卷已繳交完成"), Panel2);
    ResultDone->setObjectName(QStringLiteral("ResultDone"));
    ResultDone->setFont(large);
    ResultDone->setAlignment(Qt::AlignCenter);
    ResultDone->setStyleSheet(QStringLiteral("QLabel { border: 2px solid black; padding: 4px; }"));
    // The label is sized by its own text plus a margin and then centred on y = 600 / 2 - 115 =
    // 185, between the lower result line, which ends at 154, and the button at 300.
    const QSize done = ResultDone->sizeHint() + QSize(24, 8);
    ResultDone->setGeometry((kResultPanel.width() - done.width()) / 2,
                            kResultPanel.height() / 2 - 115 - done.height() / 2, done.width(), done.height());
    BitBtn4 = makeButton(QStringLiteral("關  閉"), Panel2);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setGeometry((kResultPanel.width() - 200) / 2, 300, 200, 40);
    connect(BitBtn4, &QPushButton::clicked, this, &TFQuestion::BitBtn4Click);
}

// Creating, showing, activating and closing

void TFQuestion::FormCreate()
{
    iniTFAnswer();
    NewRes(1024, 768);
    const TCM1 &module = m_context.module;
    const QString notStarted = m_session.begin();
    const PaperParts parts = m_session.parts();
    m_itemCount = m_session.itemCount();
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
        DataSource1DataChange();
    } else {
        enableChoicePage(false);
        ItemPoints->setText(QStringLiteral("X"));
        ItemCount->setText(QStringLiteral("0"));
        ItemPicture->hide();
    }

    showElapsed();
    ShowMessageIfAny(notStarted);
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
    ExamLength->setText(m_session.examLength());
}

// Switches off what moves between items or answers them. The buttons for the fill-in and essay
// pages lie in the header band and stay as they are, so a paper without multiple-choice items can
// still be worked on.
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

// Opens the first page for a paper without multiple-choice items: the fill-in page if there is
// one, otherwise the essay page. With multiple-choice items, or with no part at all, the window
// stays on the page that FormCreate prepared.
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

// Each time the window becomes active the notices and the two page buttons are renewed from the
// session, for instance on returning from the answer sheet. The event still goes on to QDialog.
bool TFQuestion::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TFQuestion::FormActivate()
{
    const TCM1 &module = m_context.module;
    InformationLine->setText(m_session.informationLine());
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

// QDialog leads close, reject and accept to this one method, so the clean-up in FormClose runs
// whichever way the window ends.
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
    m_session.close();
}

void TFQuestion::Button25Click()
{
    WindowStyle::setStayOnTop(this, false);
    close();
}

QSize TFQuestion::screenSize() const
{
    const QSize screen = m_context.workstation.screenSize();
    return screen.isEmpty() ? kDesign : screen;
}

// The multiple-choice page

bool TFQuestion::currentItemHasPicture() const
{
    const PaperItem *item = m_session.currentItem();
    return item && item->picture > 0;
}

void TFQuestion::DataSource1DataChange()
{
    const PaperItem *item = m_session.currentItem();
    if (!item)
        return;
    ItemPoints->setText(QString::number(item->points));
    QuestionText->setPlainText(trimmedEnd(item->question));
    for (int i = 0; i < 4; ++i)
        ChoiceText[i]->setPlainText(trimmedEnd(item->choices.value(i)));
    CheckImageitem();
}

void TFQuestion::CheckImageitem()
{
    const int id = currentItemHasPicture() ? m_session.currentItem()->picture : 0;
    ItemPicture->clearPicture();
    if (id > 0) {
        const QImage picture = m_session.savedPicture(id);
        if (!picture.isNull())
            ItemPicture->showPicture(id, picture);
        ItemPicture->setGeometry(PictureGeometry::itemPanel());
        ItemPicture->show();
        ItemPicture->raise();
    }
    placeItemTexts(id > 0);
}

// Changes widths only, 590 beside a picture and 960 without one, so the choices stay level with
// their buttons.
void TFQuestion::placeItemTexts(bool beside)
{
    const int width = beside ? kTextsBesidePicture : kTextsAlone;
    QuestionText->resize(width, QuestionText->height());
    for (PaperTextBox *choice : ChoiceText)
        choice->resize(width, choice->height());
}

void TFQuestion::ChangeAnsPos()
{
    // checkedId gives -1 when nothing is chosen; the marker is then hidden, and kChoiceTops must
    // not be indexed with that value.
    const int index = RadioGroup2->checkedId();
    AnswerMarker->setVisible(index >= 0);
    if (index >= 0)
        AnswerMarker->move(0, kChoiceTops[index]);
}

void TFQuestion::CheckMark()
{
    for (int i = 0; i < 4; ++i)
        ChoiceText[i]->setTextColour(m_session.highlighted(i) ? Qt::red : Qt::black);
}

void TFQuestion::ReturnAns()
{
    checkButton(RadioGroup2, PaperNavigation::answerIndex(Paper.answerAt(currentItem())));
}

void TFQuestion::setMarkSelector(const QString &mark, bool noMarkEntry)
{
    checkButton(RadioGroup1, PaperNavigation::markIndex(mark, noMarkEntry));
}

QString TFQuestion::selectedAnswer() const
{
    return PaperNavigation::answerOfIndex(RadioGroup2->checkedId());
}

void TFQuestion::showItem(int index)
{
    DataSource1DataChange();
    ItemNumber->setText(QString::number(index + 1));
    ComboBox5->setCurrentIndex(index);
    setMarkSelector(Paper.markAt(index), true);
    ReturnAns();
    ChangeAnsPos();
    CheckMark();
}

void TFQuestion::Button3Click()
{
    WindowStyle::setStayOnTop(this, true);
    const int item = currentItem();
    if (m_session.moveTo(item - 1, selectedAnswer(), true))
        showItem(item - 1);
}

void TFQuestion::Button4Click()
{
    WindowStyle::setStayOnTop(this, true);
    const int item = currentItem();
    if (m_session.moveTo(item + 1, selectedAnswer(), true))
        showItem(item + 1);
    else if (item >= 0)
        ShowMessage(
            PaperNavigation::lastItemMessage(m_session.parts(), PaperNavigation::LastItemBy::NextButton));
}

void TFQuestion::Button5Click()
{
    if (m_session.moveTo(0, selectedAnswer(), false))
        showChosenItem();
}

void TFQuestion::Button8Click()
{
    if (!m_session.moveTo(m_itemCount - 1, selectedAnswer(), false))
        return;
    showChosenItem();
    ShowMessage(PaperNavigation::lastItemMessage(m_session.parts(), PaperNavigation::LastItemBy::LastButton));
}

void TFQuestion::ComboBox5Change()
{
    if (m_session.goTo(ComboBox5->currentIndex()))
        showChosenItem();
}

void TFQuestion::showChosenItem()
{
    update();
    const int index = m_session.current();
    ComboBox5->setCurrentIndex(index);
    DataSource1DataChange();
    ItemNumber->setText(QString::number(index + 1));
    ReturnAns();
    ChangeAnsPos();
    CheckMark();
    setMarkSelector(Paper.markAt(index), false);
}

void TFQuestion::ItemTextDblClick(PaperTextBox *box)
{
    const std::optional<int> id = PictureFetch::pictureNumber(box->selectedText());
    if (!id)
        return;
    const QImage picture = m_session.itemPicture(*id);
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
    if (m_session.parts().essay)
        Button12Click();
    FillPage->setGeometry(kPage);
    FillPage->show();
    FillPage->raise();
    if (!Paper.FillCheck)
        loadFillPage();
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

void TFQuestion::loadFillPage()
{
    const PaperLoading::Result loaded = m_session.loadFillIn();
    if (loaded.step == PaperLoading::Loaded) {
        const QSignalBlocker blockList(ListBox1);
        Memo4->setPlainText(Paper.FillPassage);
        ComboBox13->clear();
        ListBox1->clear();
        for (int k = 1; k <= Paper.blankCount(); ++k) {
            ComboBox13->addItem(QStringLiteral("(%1)").arg(k));
            ListBox1->addItem(QString());
        }
    }
    ShowMessageIfAny(loaded.message);
}

// Places the caption 5 to the left of the entry group at the width of its present text. With the
// group at 300 and a text 80 wide, x is 300 - 5 - 80 = 215. It has to run again after each change
// of text, because the width changes with it.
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
    m_session.leaveFillPage();
    ItemPicture->setVisible(currentItemHasPicture());
}

void TFQuestion::showBlank(int index)
{
    FillPoints->setText(Paper.ScoreList.value(index));
    FillEntry->setText(FillAnswerLine::answer(Paper.FillLines.value(index), index + 1));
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
    // isVisibleTo asks whether the page itself is shown within the window, even if the window is
    // not on the screen yet. The number is looked up in the passage just then, so the focus does
    // not go to a hidden page.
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
    // A selection that does not name one of the paper's blanks gives a negative index, so ordinary
    // marking of text in the passage leaves the entry alone.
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
    if (Media->follow(link, Memo4->mapTo(this, QPoint(0, 0)).y()))
        return;
    const QImage picture = m_session.picture(link.pictureId);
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
    // Saves and leaves the fill-in page first, whether or not it was open. It may also show the
    // item picture again, which is why that is hidden further down.
    Button13Click();
    EssayPage->setGeometry(kPage);
    EssayPage->show();
    EssayPage->raise();
    // Loads the essays just once per sitting; RecoverAnswer has normally done it already. After a
    // failure there, opening the page tries again.
    if (!Paper.AnsCheck)
        loadEssayPage();
    FillPage->hide();
    ItemPicture->hide();
    FillPicture->hide();
    const TCM1 &module = m_context.module;
    EssayInfo->setText(SessionCaptions::essayInfo(module.Examid, Paper.essayCount(), module.AnsScore));
    EssayHeader->setText(SessionCaptions::essayHeader(Paper.QFlag));
    EssayPosition->setText(SessionCaptions::essayPosition(Paper.QFlag, Paper.essayCount()));
}

void TFQuestion::loadEssayPage()
{
    const PaperLoading::Result loaded = m_session.loadEssays();
    if (loaded.step == PaperLoading::Loaded)
        showEssayQuestion();
    ShowMessageIfAny(loaded.message);
}

void TFQuestion::Button12Click()
{
    m_session.leaveEssayPage();
    EssayPage->hide();
    ItemPicture->setVisible(currentItemHasPicture());
}

// Shows the essay that QFlag points to, so QFlag has to be set beforehand. Filling the answer box
// starts EssayAnswerChange, which stores the text under that same index.
void TFQuestion::showEssayQuestion()
{
    EssayQuestion->setPlainText(Paper.QItemList.value(Paper.QFlag));
    EssayAnswer->setPlainText(Paper.QAnswerList.value(Paper.QFlag));
}

void TFQuestion::moveEssay(EssayMove move)
{
    m_session.moveEssay(move);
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
    // isVisibleTo gives the overview's own state within the page. The button's text names what the
    // next click will do, and its accessible name has to follow.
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
    const QImage picture = m_session.essayOverviewPicture(*id);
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
    const QImage picture = m_session.picture(*id);
    if (picture.isNull()) {
        EssayPicture->clearPicture();
        return;
    }
    EssayPicture->setGeometry(PictureGeometry::overQuestionOverview(EssayOverview->geometry()));
    EssayPicture->showPicture(*id, picture);
    EssayPicture->raise();
    SpecialPanel->hide();
}

// Answering

void TFQuestion::RadioGroup2Click()
{
    if (currentItem() < 0)
        return;
    m_session.answer(selectedAnswer());
    ChangeAnsPos();
    FillAns();
    countAnswers();
}

void TFQuestion::RadioGroup1Click()
{
    const int entry = RadioGroup1->checkedId();
    if (currentItem() < 0 || entry < 0)
        return;
    m_session.mark(entry == PaperNavigation::NoMarkEntry ? QString() : RadioGroup1->button(entry)->text());
    FillAns();
}

void TFQuestion::MarkChoice(int choice, bool marked)
{
    m_session.highlight(choice, marked);
    CheckMark();
}

void TFQuestion::countAnswers()
{
    UnansweredCount->setText(QString::number(m_session.unansweredCount()));
    AnsweredCount->setText(QString::number(m_session.answeredCount()));
}

void TFQuestion::FillAns()
{
    if (FAnswer)
        FAnswer->showItemCell(Paper, currentItem());
}

void TFQuestion::iniTFAnswer()
{
    if (FAnswer)
        FAnswer->clearCells();
}

void TFQuestion::BitBtn1Click()
{
    WindowStyle::setStayOnTop(this, false);
    if (!FAnswer || currentItem() < 0)
        return;
    m_session.openSheet();
    FAnswer->open(Paper, currentItem(), m_session.answeredCount());
}

void TFQuestion::Button14Click()
{
    const int blank = ComboBox13->currentIndex() + 1;
    if (!ListBox1->item(blank - 1))
        return;
    const AnswerSaving::FilledBlank filled = m_session.fill(blank, FillEntry->text());
    ShowMessageIfAny(filled.message);
    ListBox1->item(blank - 1)->setText(filled.line);
    if (blank < Paper.blankCount()) {
        ComboBox13->setCurrentIndex(blank);
        FillEntry->clear();
    }
    FillEntry->setFocus();
    FillEntryChange();
}

void TFQuestion::FillEntryChange()
{
    FillAnswerCaption->setText(SessionCaptions::emptyBlanks(FillAnswerLine::emptyCount(Paper.FillLines)));
    placeFillAnswerCaption();
}

void TFQuestion::EssayAnswerChange()
{
    if (Paper.QFlag < 0 || Paper.QFlag >= Paper.QAnswerList.size())
        return;
    const QString &overview = m_session.editEssay(EssayAnswer->toPlainText());
    EssayOverview->setPlainText(QString(overview).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const int line = ::EssayOverview::lineToShow(overview, EssayAnswer->toPlainText());
    if (line < 0)
        return;
    QTextCursor cursor(EssayOverview->document()->findBlockByNumber(line));
    EssayOverview->setTextCursor(cursor);
    EssayOverview->ensureCursorVisible();
}

void TFQuestion::RecoverAnswer()
{
    const PaperParts parts = m_session.parts();
    if (parts.choice && m_itemCount > 0) {
        const QString failure = m_session.recoverChoices();
        if (failure.isEmpty()) {
            for (int i = 0; i < m_itemCount; ++i) {
                if (FAnswer && !Paper.answerAt(i).isEmpty())
                    FAnswer->showItemCell(Paper, i);
            }
            ReturnAns();
            ChangeAnsPos();
            countAnswers();
        }
        ShowMessageIfAny(failure);
    }
    if (parts.fill) {
        loadFillPage();
        const QString failure = m_session.recoverFills();
        for (int k = 0; failure.isEmpty() && k < Paper.blankCount(); ++k)
            ListBox1->item(k)->setText(Paper.FillLines.at(k));
        ShowMessageIfAny(failure);
    }
    if (parts.essay) {
        Paper.QFlag = 0;
        loadEssayPage();
        const QString failure = m_session.recoverEssays();
        if (failure.isEmpty() && Paper.AnsCheck)
            showEssayQuestion();
        ShowMessageIfAny(failure);
    }
}

// The clock

void TFQuestion::Timer1Timer()
{
    Timer1->setInterval(1000);
    const ExamSession::Second second = m_session.tick(!ClockCheck->isHidden(), EssayPage->isVisibleTo(this));
    showClockCheck(second);
    if (second.lastMinute)
        lastMinuteWarning();
    showElapsed();
    InformationLine->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
    if (second.timeUp)
        timeUp(*second.timeUp);
}

void TFQuestion::showElapsed()
{
    ElapsedTime->setText(m_session.elapsedTime());
    TimeLeft->setText(m_session.timeLeft());
}

void TFQuestion::showClockCheck(const ExamSession::Second &second)
{
    switch (second.check) {
    case ExamSession::Second::NotChecked:
        return;
    case ExamSession::Second::CouldNotAsk:
        ShowMessageIfAny(second.checkMessage);
        return;
    case ExamSession::Second::Agrees:
        ClockCheck->show();
        ClockCheck->setText(QStringLiteral("電腦時間運算正確"));
        return;
    case ExamSession::Second::Disagrees:
        ClockCheck->show();
        ClockCheck->setText(QStringLiteral("電腦時間有誤"));
        ClockCheck->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
        ShowMessage(second.checkMessage);
        return;
    }
}

// Runs on each tick of the last minute. ClockCheck also carries the result of the clock check,
// which this text replaces. An unset warningRed reads as false, so the first tick paints the
// labels red.
void TFQuestion::lastMinuteWarning()
{
    for (QLabel *label : {ClockCheck, FillWarning, EssayWarning}) {
        QFont font = label->font();
        font.setPointSize(9);
        label->setFont(font);
        label->setText(kLastMinute);
        label->show();
        // Red turns blue and anything else red, so the three blink once a second.
        const bool red = label->property("warningRed").toBool();
        label->setProperty("warningRed", !red);
        label->setStyleSheet(red ? QStringLiteral("QLabel { color: blue; }")
                                 : QStringLiteral("QLabel { color: red; }"));
    }
    // Moves the label left from x = 600 to 370 and keeps its height. Repeating this on later ticks
    // changes nothing.
    ClockCheck->move(370, ClockCheck->y());
    ClockCheck->raise();
}

void TFQuestion::timeUp(const ExamTimeUp::Result &result)
{
    Timer1->stop();
    switch (result.step) {
    case ExamTimeUp::Extended:
        ExamLength->setText(m_session.examLength());
        showElapsed();
        ShowMessageIfAny(result.message);
        Timer1->start();
        return;
    case ExamTimeUp::Retry:
        ShowMessageIfAny(result.message);
        Timer1->start();
        return;
    case ExamTimeUp::HandIn:
        handInAutomatically();
        return;
    }
}

void TFQuestion::handInAutomatically()
{
    for (QWidget *control :
         {static_cast<QWidget *>(NavigationTop.frame), static_cast<QWidget *>(NavigationBottom.frame),
          static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button11),
          static_cast<QWidget *>(ComboBox5)})
        control->setEnabled(false);
    // A hand-in question left open is answered by the time-up.
    CloseOpenQuestions();
    BitBtn3Click();
}

// The hand-in

void TFQuestion::BitBtn3Click()
{
    const ExamSession::HandInCheck check =
        m_session.confirmHandIn([](const QString &question) { return MessageDlg(question) == Dialogs::Yes; });
    ShowMessageIfAny(check.message);
    if (!check.handIn)
        return;
    freeze();
    Media->leave();
    for (QWidget *page : {static_cast<QWidget *>(FillPicture), static_cast<QWidget *>(FillPage),
                          static_cast<QWidget *>(EssayPage)})
        page->hide();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString listsMessage = m_session.handIn();
    QGuiApplication::restoreOverrideCursor();
    ShowMessageIfAny(listsMessage);
    BitBtn2Click();
    Qt::WindowFlags flags = windowFlags();
    flags &= ~(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    flags |= Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
             Qt::WindowTitleHint;
    WindowStyle::setFlags(this, flags);
}

// The answer sheet is hidden as well, because choosing an item there would still move the page.
// The casts give the list a single type, as frames, buttons and selectors are different classes.
void TFQuestion::freeze()
{
    BitBtn3->setEnabled(false);
    if (FAnswer)
        FAnswer->hide();
    Timer1->stop();
    for (QWidget *control :
         {static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(NavigationTop.frame),
          static_cast<QWidget *>(NavigationBottom.frame), static_cast<QWidget *>(ComboBox5),
          static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button11),
          static_cast<QWidget *>(MarkSelector), static_cast<QWidget *>(AnswerSelector)})
        control->setEnabled(false);
}

void TFQuestion::SaveCFScore(bool temporary)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString message = m_session.saveScoreLists(temporary);
    QGuiApplication::restoreOverrideCursor();
    ShowMessageIfAny(message);
}

void TFQuestion::BitBtn2Click()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ItemPicture->hide();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    const PaperHandIn::Uploaded uploaded = m_session.upload(true);
    QGuiApplication::restoreOverrideCursor();
    WindowStyle::setStayOnTop(this, false);
    ProgressBar1->setValue(100);
    if (uploaded.result.step != HandInUpload::Uploaded) {
        ProgressBar1->hide();
        ShowMessageIfAny(uploaded.result.message);
        return;
    }
    showResultPanel(uploaded.panel);
}

void TFQuestion::showResultPanel(const HandInScoring::ResultPanel &panel)
{
    const int width = kResultPanel.width();
    ChoiceResult->setText(panel.choiceLine);
    // With both lines present they stand at 60 and 120. A line that is alone is moved to 90, the
    // middle of the two, as the panel data says.
    ChoiceResult->setGeometry(0, panel.choiceLineMovedUp ? kAloneResultTop : kChoiceResultTop, width, 34);
    FillResult->setText(panel.fillLine);
    FillResult->setGeometry(0, panel.fillLineMovedUp ? kAloneResultTop : kFillResultTop, width, 34);
    BitBtn4->setText(panel.button);
    BitBtn4->setAccessibleName(panel.button);
    Panel2->show();
    Panel2->raise();
    ProgressBar1->hide();
}

void TFQuestion::BitBtn4Click()
{
    WindowStyle::setStayOnTop(this, false);
    switch (m_session.leaveResult()) {
    case ExamSession::ToChecking:
        ShowMessage(QStringLiteral("本試題提供考後核對答案，當進入[考題核對]頁面，\r\n\r\n"
                                   "請選擇本考科，按 [查詢] 按鈕即可核對答案及成績!"));
        done(ToChecking);
        return;
    case ExamSession::EndProgram:
        done(EndProgram);
        return;
    case ExamSession::BackToMenu:
        done(Rejected);
        return;
    }
}

// Makes the hand-in button usable again after freeze has switched it off, and writes the score
// lists marked as temporary. It uploads nothing.
void TFQuestion::Image6Click()
{
    BitBtn3->setEnabled(true);
    SaveCFScore(true);
}

void TFQuestion::N21Click()
{
    WindowStyle::setStayOnTop(this, false);
    const bool send = m_session.proctorMaySend([this] {
        return ProctorPrompt::askUntilAccepted(
            QStringLiteral("繳交試卷"), QStringLiteral("請輸入試務密碼!"),
            [this](const QString &answer) { return m_session.isProctorPassword(answer); });
    });
    if (!send)
        return;
    Timer1->stop();
    const PaperHandIn::Uploaded uploaded = m_session.upload(false);
    ShowMessageIfAny(uploaded.result.message);
}

bool TFQuestion::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, since only a mouse event may be read as one. Returning
    // true ends the handling of the click; everything else goes on to QDialog.
    if (watched == Image6 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Image6Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
