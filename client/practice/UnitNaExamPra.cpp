/*
 * Presents one practice on screen: the constructor builds the controls and starts the session on
 * the drawn rows, and a one-second timer drives the clock. Answers, marks and moves go to the
 * session, and the window then refreshes the item, the star, the answer sheet's cell and the
 * counts from what the session holds. The check button and the time-up lead into the same checking
 * method, after which the student mails the paper or is asked about leaving. Closing ends in done,
 * which stops the timer and closes the datasets.
 */
#include "UnitNaExamPra.h"

#include "AnswerSheet.h"
#include "CheckedPracticePaper.h"
#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "forms/AccessibleNames.h"
#include "forms/WindowStyle.h"
#include "PaperNavigation.h"
#include "PaperTextBox.h"
#include "PaperWidgets.h"
#include "UniNaAnsStatus.h"
#include "workstation/Workstation.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace xumexam;
using namespace PaperWidgets;

// Set by the constructor and cleared by the destructor, so it is null while no practice window
// exists.
TFNaExamPra *FNaExamPra = nullptr;

namespace {

const QColor kSkyBlue(0xa6, 0xca, 0xf0);
const QSize kDesign(1024, 768);
const int kItemAreaTop = 96;
const int kTextLeft = 60;
const int kTextsAlone = 920;
// Beside a picture the texts end at 60 + 590 = 650. The picture starts at 660 and is 960 - 590 -
// 10 = 360 wide, so it ends at 1020, inside the design width of 1024.
const int kTextsBesidePicture = 590;
// Where "★" stands beside choices A to D, in the item area.
const QPoint kMarker[4] = {{15, 140}, {18, 220}, {15, 300}, {15, 380}};
const QSize kPictureView(700, 600);

} // namespace

// m_session is built from m_context, so m_context has to stay declared before it.
TFNaExamPra::TFNaExamPra(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_context(UseCaseContext::current()),
      m_session(m_context)
{
    setObjectName(QStringLiteral("FNaExamPra"));
    FNaExamPra = this;
    setWindowTitle(QStringLiteral("電腦化國考試題測驗練習頁面"));
    setFont(paperFont());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kSkyBlue);
    setPalette(palette);
    resize(kDesign);
    setWindowState(Qt::WindowMaximized);

    // Both build methods must run before the answer sheet is connected and before FormCreate,
    // which write to or hand on the widgets made there.
    buildBands();
    buildItemArea();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFNaExamPra::Timer1Timer);
    AccessibleNames::nameButtonsByCaption(this);
    // The answer sheet is a separate window that may not exist. It receives this window's item
    // selector and star, so both have to be built by now, and its callback leads to the same
    // method as a choice in the selector.
    if (FNaAnswer)
        FNaAnswer->follow(
            this, ComboBox5, [this] { ComboBox5Change(); }, AnswerMarker);
    FormCreate();
}

// The pointer is cleared only if it still names this window; one made later would have put itself
// there.
TFNaExamPra::~TFNaExamPra()
{
    if (FNaExamPra == this)
        FNaExamPra = nullptr;
}

// Called once for the top and once for the bottom buttons. Both sets are connected to the same
// methods, so they behave alike, and a new button has to be connected here to work in both places.
TFNaExamPra::NavigationGroup TFNaExamPra::buildNavigation(QWidget *parent)
{
    NavigationCaptions captions;
    captions.first = QStringLiteral("||");
    captions.firstTip = QStringLiteral("到第一題");
    captions.prior = QStringLiteral("<=上一題");
    captions.next = QStringLiteral("下一題=>");
    // The first and last buttons carry the same caption, so the tips are what tells them apart.
    captions.last = QStringLiteral("||");
    captions.lastTip = QStringLiteral("到最後一題");
    captions.cancel = QStringLiteral("取消作答");
    const NavigationGroup group = makeNavigation(parent, captions);
    connect(group.first, &QPushButton::clicked, this, &TFNaExamPra::Button5Click);
    connect(group.prior, &QPushButton::clicked, this, &TFNaExamPra::Button3Click);
    connect(group.next, &QPushButton::clicked, this, &TFNaExamPra::Button4Click);
    connect(group.last, &QPushButton::clicked, this, &TFNaExamPra::Button8Click);
    connect(group.cancel, &QPushButton::clicked, this, &TFNaExamPra::Button9Click);
    return group;
}

// The three bands lie under one another at heights 0, 30 and 58. The last one is 36 high and ends
// at 94, just above the item area at 96.
void TFNaExamPra::buildBands()
{
    QFrame *header = makeBand(this, QRect(0, 0, kDesign.width(), 30));
    header->setObjectName(QStringLiteral("HeaderBand"));
    YearBox = addHeaderSelector(header, QStringLiteral("學年度"), 60);
    DeptBox = addHeaderSelector(header, QStringLiteral("考試系所"), 150);
    CourseBox = addHeaderSelector(header, QStringLiteral("考試科目"), 260);
    TypeBox = addHeaderSelector(header, QStringLiteral("考試類型"), 120);
    SemesterBox = addHeaderSelector(header, QStringLiteral("學期"), 44);
    // The cast relies on makeBand giving the band a QHBoxLayout, as do the two casts below.
    static_cast<QHBoxLayout *>(header->layout())->addStretch();

    QFrame *status = makeBand(this, QRect(0, 30, kDesign.width(), 28));
    status->setObjectName(QStringLiteral("StatusBand"));
    ItemCount = addCaptionedValue(status, QStringLiteral("題數: "));
    AnsweredCount = addCaptionedValue(status, QStringLiteral("已作答題數: "));
    UnansweredCount = addCaptionedValue(status, QStringLiteral("未作答題數: "));
    ElapsedTime = addCaptionedValue(status, QStringLiteral("考試已過時間: "));
    ExamLength = addCaptionedValue(status, QStringLiteral("考試時間(分): "));
    StudentId = addCaptionedValue(status, QStringLiteral("學號: "));
    StudentName = addCaptionedValue(status, QStringLiteral("姓名:"));
    static_cast<QHBoxLayout *>(status->layout())->addStretch();

    QFrame *controls = makeBand(this, QRect(0, 58, kDesign.width(), 36));
    controls->setObjectName(QStringLiteral("ControlBand"));
    auto *layout = static_cast<QHBoxLayout *>(controls->layout());
    RadioGroup1 = new QButtonGroup(this);
    MarkSelector = makeMarkSelector(controls, RadioGroup1);
    // idClicked is sent for clicks and not when a button is checked from code, so showing another
    // item's mark does not store it anew.
    connect(RadioGroup1, &QButtonGroup::idClicked, this, &TFNaExamPra::RadioGroup1Click);
    layout->addWidget(MarkSelector);
    layout->addStretch();
    ComboBox5 = new QComboBox(controls);
    ComboBox5->setObjectName(QStringLiteral("ComboBox5"));
    ComboBox5->setMinimumWidth(64);
    ComboBox5->setMaxVisibleItems(20);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("目前在第"), ComboBox5));
    layout->addWidget(ComboBox5);
    layout->addWidget(new QLabel(QStringLiteral("題"), controls));
    BitBtn1 = makeButton(QStringLiteral("瀏覽作答情形"), controls);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    layout->addWidget(BitBtn1);
    NavigationTop = buildNavigation(controls);
    NavigationTop.frame->setObjectName(QStringLiteral("NavigationTop"));
    layout->addWidget(NavigationTop.frame);
    // activated is sent when the user chooses an entry. currentIndexChanged would also fire when
    // showItem sets the index, and would rewrite the answer file at every move.
    connect(ComboBox5, &QComboBox::activated, this, &TFNaExamPra::ComboBox5Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TFNaExamPra::BitBtn1Click);

    // 96 + 540 = 636, which is 4 below the end of the item area at 632.
    const int bottom = kItemAreaTop + 540;
    NavigationBottom = buildNavigation(this);
    NavigationBottom.frame->setObjectName(QStringLiteral("NavigationBottom"));
    NavigationBottom.frame->setGeometry(8, bottom, 520, 36);
    BitBtn3 = makeButton(QStringLiteral("考畢核對答案"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(600, bottom, 180, 36);
    BitBtn2 = makeButton(QStringLiteral("檢視試卷"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // This button stays hidden; its click method is called directly by the check button and by the
    // time-up.
    BitBtn2->hide();
    BitBtn5 = makeButton(QStringLiteral("離開考試系統"), this);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setGeometry(800, bottom, 180, 36);
    connect(BitBtn3, &QPushButton::clicked, this, &TFNaExamPra::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFNaExamPra::BitBtn2Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFNaExamPra::BitBtn5Click);
}

void TFNaExamPra::buildItemArea()
{
    auto *area = new QFrame(this);
    area->setObjectName(QStringLiteral("ItemArea"));
    area->setGeometry(0, kItemAreaTop, kDesign.width(), 536);
    auto *numberCaption = new QLabel(QStringLiteral("題號"), area);
    numberCaption->setGeometry(4, 4, 52, 20);
    ItemNumber = new QLabel(area);
    ItemNumber->setObjectName(QStringLiteral("ItemNumber"));
    ItemNumber->setFont(paperFont(16));
    ItemNumber->setGeometry(4, 24, 52, 30);
    AccessibleNames::label(numberCaption, ItemNumber);

    QuestionText = makeReadOnlyText(area);
    QuestionText->setObjectName(QStringLiteral("QuestionText"));
    QuestionText->setAccessibleName(QStringLiteral("題目"));
    QuestionText->setGeometry(kTextLeft, 4, kTextsAlone, 126);
    AnswerSelector = new QFrame(area);
    AnswerSelector->setObjectName(QStringLiteral("AnswerSelector"));
    AnswerSelector->setGeometry(30, 118, 30, 340);
    auto *selectorCaption = new QLabel(QStringLiteral("選項"), AnswerSelector);
    selectorCaption->setGeometry(0, 0, 30, 20);
    RadioGroup2 = new QButtonGroup(this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    // The number i serves as button id, as index of the letter and as index into kMarker. The
    // checked id can therefore be used for all three without conversion, and the order must stay
    // the same everywhere.
    for (int i = 0; i < 4; ++i) {
        const QString letter = PaperNavigation::answerOfIndex(i);
        auto *entry = new QRadioButton(letter, AnswerSelector);
        // The button's position counts from the selector's top and the marker's from the item
        // area's. For the first choice 140 - 118 = 22 puts the button level with its text and
        // star.
        entry->setGeometry(0, kMarker[i].y() - AnswerSelector->y(), 30, 22);
        RadioGroup2->addButton(entry, i);
        ChoiceText[i] = makeReadOnlyText(area);
        ChoiceText[i]->setObjectName(QStringLiteral("ChoiceText") + letter);
        ChoiceText[i]->setAccessibleName(QStringLiteral("選項") + letter);
        ChoiceText[i]->setGeometry(kTextLeft, kMarker[i].y(), kTextsAlone, 76);
    }
    connect(RadioGroup2, &QButtonGroup::idClicked, this, &TFNaExamPra::RadioGroup2Click);
    AnswerMarker = new QLabel(QStringLiteral("★"), area);
    AnswerMarker->setObjectName(QStringLiteral("AnswerMarker"));
    AnswerMarker->setStyleSheet(QStringLiteral("QLabel { color: #c00000; }"));
    AnswerMarker->resize(16, 22);
    // Hidden until an answer is selected; ChangeAnsPos shows and moves it.
    AnswerMarker->hide();

    ItemPicture = new QLabel(area);
    ItemPicture->setObjectName(QStringLiteral("ItemPicture"));
    ItemPicture->setAccessibleName(QStringLiteral("試題圖片"));
    ItemPicture->setScaledContents(true);
    ItemPicture->setFrameStyle(QFrame::Box | QFrame::Plain);
    ItemPicture->setGeometry(kTextLeft + kTextsBesidePicture + 10, 4, 960 - kTextsBesidePicture - 10, 452);
    // A label has no double-click signal, so the event filter catches the event for this picture
    // and for the enlarged view.
    ItemPicture->installEventFilter(this);
    ItemPicture->hide();

    // The enlarged view is a window of its own. It needs the stay-on-top flag because this form
    // has it too and would otherwise cover the view.
    PictureView = new QLabel(this, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    PictureView->setObjectName(QStringLiteral("PictureView"));
    PictureView->setAccessibleName(QStringLiteral("圖片檢視"));
    PictureView->setScaledContents(true);
    PictureView->resize(kPictureView);
    PictureView->installEventFilter(this);
}

// Creating, activating and closing

void TFNaExamPra::FormCreate()
{
    const TCM1 &module = m_context.module;
    // Without open bank rows nothing is filled in and the timer does not start, so the window
    // stays empty.
    if (!m_session.begin())
        return;
    checkButton(RadioGroup1, -1);
    checkButton(RadioGroup2, -1);
    StudentId->setText(module.UserID);
    StudentName->setText(module.UserName);
    ExamLength->setText(QString::number(module.ExamDuration));
    ElapsedTime->setText(m_session.elapsedText());
    // The answer sheet outlives this window and may still show the previous practice, so its
    // selector and cells are emptied.
    if (FNaAnswer) {
        FNaAnswer->ComboBox1->clear();
        FNaAnswer->clearCells();
    }
    const int items = m_session.itemCount();
    ItemCount->setText(QString::number(items));
    countAnswers();
    ComboBox5->clear();
    // The entries count from 1 while the session counts from 0, so entry "1" has index 0.
    for (int k = 1; k <= items; ++k)
        ComboBox5->addItem(QString::number(k));
    ComboBox5->setCurrentIndex(0);
    Timer1->start();
    // Comes after the selector is filled, because showing an item also sets the selector's index.
    goToItem(0);
}

void TFNaExamPra::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

bool TFNaExamPra::event(QEvent *event)
{
    // Coming back from another window refreshes the title, the header and the star. The event
    // still goes on to the base class.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

// Runs when the window is shown and again whenever it becomes active, so it must stay cheap and
// repeatable: it sets texts and moves the star, but touches neither the clock nor the answers.
void TFNaExamPra::FormActivate()
{
    const TCM1 &module = m_context.module;
    setWindowTitle(QStringLiteral("電腦化國考試題測驗練習頁面 | 使用者: ") + module.UserName +
                   QStringLiteral("| ") + QStringLiteral("  學/職號: ") + module.UserID +
                   QStringLiteral("  考試開始時間: ") +
                   CheckedPracticePaper::momentText(m_session.startTime()));
    showOneEntry(YearBox, QString::number(module.ExamYear));
    showOneEntry(DeptBox, module.Userdept);
    showOneEntry(CourseBox, module.ExamCourse);
    showOneEntry(TypeBox, module.ExamType);
    showOneEntry(SemesterBox, QString::number(module.ExamSemester));
    ChangeAnsPos();
}

// A visible dialog that is closed, also by Escape or the title bar, is rejected and so arrives
// here. That makes it the one place for the clean-up, and m_closed keeps a second call from
// repeating it.
void TFNaExamPra::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        Timer1->stop();
        PictureView->hide();
        if (FNaAnswer)
            FNaAnswer->hide();
        // With the bank closed, another session cannot begin until a new paper has been drawn.
        m_context.module.CDSNaExam->close();
        m_context.module.CDSExamScore->close();
    }
    QDialog::done(result);
}

// The item on screen

int TFNaExamPra::currentItem() const
{
    return m_session.current();
}

void TFNaExamPra::DataSource1DataChange()
{
    const PaperItem *item = m_session.currentItem();
    if (!item)
        return;
    QuestionText->setPlainText(item->question);
    // value gives an empty text for a choice the item does not have, so the box is cleared rather
    // than left with the previous item's text.
    for (int i = 0; i < 4; ++i)
        ChoiceText[i]->setPlainText(item->choices.value(i));
    const QImage picture = m_session.picture();
    // The item's picture number decides the layout, not whether the saved file could be loaded.
    const bool withPicture = item->picture > 0;
    ItemPicture->setPixmap(QPixmap::fromImage(picture));
    ItemPicture->setVisible(withPicture);
    // Without a picture the texts take its space as well: 920 instead of 590. The heights stay as
    // built.
    const int width = withPicture ? kTextsBesidePicture : kTextsAlone;
    QuestionText->resize(width, QuestionText->height());
    for (PaperTextBox *choice : ChoiceText)
        choice->resize(width, choice->height());
}

void TFNaExamPra::ChangeAnsPos()
{
    // checkedId is -1 when no choice is selected, which hides the star. For the third choice it is
    // 2, and the star moves to 15, 300.
    const int index = RadioGroup2->checkedId();
    AnswerMarker->setVisible(index >= 0);
    if (index >= 0)
        AnswerMarker->move(kMarker[index]);
}

void TFNaExamPra::goToItem(int index)
{
    // The session moves first and can refuse the index; the screen then stays on the item it
    // shows.
    if (m_session.goTo(index))
        showItem(index);
}

// Brings the screen in line with an item that is already the session's current one; it does not
// move the session itself. The choice and mark buttons are set from the stored paper, so whatever
// was selected for the item left behind has to be kept before this runs.
void TFNaExamPra::showItem(int index)
{
    DataSource1DataChange();
    ItemNumber->setText(QString::number(index + 1));
    ComboBox5->setCurrentIndex(index);
    checkButton(RadioGroup2, PaperNavigation::answerIndex(m_session.paper().answerAt(index)));
    checkButton(RadioGroup1, PaperNavigation::markIndex(m_session.paper().markAt(index), false));
    // Comes last, because the star follows the choice button that was set just above.
    ChangeAnsPos();
}

void TFNaExamPra::keepSelectedAnswer()
{
    // Passes on the letter selected on screen. The session compares it with the stored one, so
    // calling this without a change writes nothing.
    m_session.keepSelected(PaperNavigation::answerOfIndex(RadioGroup2->checkedId()));
}

void TFNaExamPra::showCell()
{
    if (FNaAnswer)
        FNaAnswer->showItemCell(m_session.paper(), currentItem());
}

void TFNaExamPra::countAnswers()
{
    AnsweredCount->setText(QString::number(m_session.answeredCount()));
    UnansweredCount->setText(QString::number(m_session.unansweredCount()));
}

// Answering

void TFNaExamPra::RadioGroup2Click()
{
    const int item = currentItem();
    if (item < 0)
        return;
    // The answer is stored first, since the sheet's cell and the counts below are read from the
    // session.
    m_session.answer(PaperNavigation::answerOfIndex(RadioGroup2->checkedId()));
    ChangeAnsPos();
    showCell();
    countAnswers();
}

void TFNaExamPra::RadioGroup1Click()
{
    const int item = currentItem();
    if (item < 0)
        return;
    const int entry = RadioGroup1->checkedId();
    // The entry for no mark is stored as an empty text, the others by their caption. Changing a
    // caption therefore changes what is stored.
    m_session.mark(entry == PaperNavigation::NoMarkEntry ? QString() : RadioGroup1->button(entry)->text());
    showCell();
}

void TFNaExamPra::Button9Click()
{
    const int item = currentItem();
    if (item < 0)
        return;
    checkButton(RadioGroup1, PaperNavigation::NoMarkEntry);
    // The buttons are cleared on screen as well, because the star is placed by the selected button
    // and not by the stored answer.
    checkButton(RadioGroup2, -1);
    m_session.cancelAnswer();
    ChangeAnsPos();
    showCell();
    countAnswers();
}

// Moving about the paper

void TFNaExamPra::Button3Click()
{
    // Has to run before the move, while the session's current item is still the one the selected
    // letter belongs to.
    keepSelectedAnswer();
    // Opening the answer sheet takes the window off the top; going to the previous or next item
    // puts it back.
    WindowStyle::setStayOnTop(this, true);
    const int item = currentItem();
    if (item <= 0) {
        QApplication::beep();
        return;
    }
    goToItem(item - 1);
}

void TFNaExamPra::Button4Click()
{
    keepSelectedAnswer();
    WindowStyle::setStayOnTop(this, true);
    const int item = currentItem();
    // Of 80 items the last has index 79, and 79 + 1 >= 80 beeps instead of moving. An empty paper,
    // with index -1, ends here too.
    if (item < 0 || item + 1 >= m_session.itemCount()) {
        QApplication::beep();
        return;
    }
    goToItem(item + 1);
}

void TFNaExamPra::Button5Click()
{
    goToItem(0);
}

void TFNaExamPra::Button8Click()
{
    // The last index is one less than the count, so 80 items lead to 79.
    goToItem(m_session.itemCount() - 1);
}

void TFNaExamPra::ComboBox5Change()
{
    const int index = ComboBox5->currentIndex();
    // The session rewrites the answer file even for an index it refuses; the screen changes only
    // when the move succeeded.
    if (m_session.chooseItem(index))
        showItem(index);
}

void TFNaExamPra::BitBtn1Click()
{
    // While this window stays on top, it would cover the answer sheet about to be opened.
    WindowStyle::setStayOnTop(this, false);
    if (!FNaAnswer || currentItem() < 0)
        return;
    FNaAnswer->open(m_session.paper(), currentItem(), m_session.answeredCount());
}

void TFNaExamPra::ImageDblClick()
{
    const QImage picture = m_session.picture();
    // An item without a picture, or one whose file could not be loaded, opens no view.
    if (picture.isNull())
        return;
    PictureView->setPixmap(QPixmap::fromImage(picture));
    // An empty screen size falls back to the design size of 1024 x 768.
    const QSize screen =
        m_context.workstation.screenSize().isEmpty() ? kDesign : m_context.workstation.screenSize();
    // Places the view in the top right corner: on a screen 1920 wide it starts at 1920 - 700 =
    // 1220.
    PictureView->move(screen.width() - kPictureView.width(), 0);
    PictureView->show();
    PictureView->raise();
}

bool TFNaExamPra::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ItemPicture) {
            ImageDblClick();
            // Returning true ends the event here. A double click on the item's picture opens the
            // view, and one on the view hides it; other events go to the base class.
            return true;
        }
        if (watched == PictureView) {
            PictureView->hide();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The clock and the check

void TFNaExamPra::Timer1Timer()
{
    const bool timeUp = m_session.tick();
    ElapsedTime->setText(m_session.elapsedText());
    // Ordinary ticks end here after refreshing the time, and so does a time-up on a practice that
    // has been checked already.
    if (!timeUp || m_session.isChecked())
        return;
    // Stopped before the message is shown, because a message box keeps processing events and the
    // clock would go on ticking behind it.
    Timer1->stop();
    // The check's question, if open, is answered by the time-up.
    CloseOpenQuestions();
    ShowMessage(QStringLiteral("考試時間已到，開始核對成績!"));
    stopAnswering(false);
    BitBtn2Click();
}

// Shuts off the navigation, the item selector and the answer sheet's button. The check button is
// treated separately, since BitBtn2Click sets it once more according to how the check went.
void TFNaExamPra::stopAnswering(bool alsoCheckButton)
{
    for (const NavigationGroup &group : {NavigationTop, NavigationBottom})
        group.frame->setEnabled(false);
    ComboBox5->setEnabled(false);
    BitBtn1->setEnabled(false);
    if (alsoCheckButton)
        BitBtn3->setEnabled(false);
}

void TFNaExamPra::BitBtn3Click()
{
    if (FNaAnswer)
        FNaAnswer->hide();
    // The timer keeps running while this question is open. Any answer but Yes returns to the
    // practice with the clock never having stopped.
    if (MessageDlg(QStringLiteral("確定要核對考卷了嗎? ")) != Dialogs::Yes)
        return;
    // The time may have run out while the question was open: that has checked the practice.
    if (m_session.isChecked())
        return;
    // From here on the time-up can no longer start a check of its own beside this one.
    Timer1->stop();
    stopAnswering(true);
    BitBtn2Click();
}

// The one path to the check, used by the button and by the time-up. It keeps the last selected
// letter, scores the practice, and then asks how to go on: Yes mails the paper, another answer
// leads to the question about leaving.
void TFNaExamPra::BitBtn2Click()
{
    if (m_session.isChecked())
        return;
    // The letter selected on screen must be in the paper before the check reads the answers.
    keepSelectedAnswer();
    ItemPicture->hide();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const PracticeCheck::Result checked = m_session.check();
    // Override cursors are stacked, so each one set needs its restore. It stands before the
    // messages, which would otherwise appear with the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    // If the check did not get as far as the scores, the button is enabled again and the student
    // can try once more.
    BitBtn3->setEnabled(!m_session.isChecked());
    // A failure text can come with a completed check too, so it is shown before deciding whether
    // to go on.
    ShowMessageIfAny(checked.failure);
    if (!checked.checked)
        return;
    if (MessageDlg(checked.resultText, Dialogs::Information) == Dialogs::Yes)
        mail();
    else
        BitBtn5Click();
}

void TFNaExamPra::mail()
{
    PracticeMail practiceMail(m_context);
    const PracticeMail::Result mailed =
        practiceMail.send([](const QString &caption, const QString &prompt, const QString &preset) {
            return InputBox(caption, prompt, preset);
        });
    ShowMessageIfAny(mailed.message);
    // The window closes only when the mail was sent. After a failure or without an address it
    // stays open, and the paper remains in the working folder.
    if (mailed.step == PracticeMail::Sent)
        close();
}

void TFNaExamPra::BitBtn5Click()
{
    if (MessageDlg(QStringLiteral(
            "你確定要離開本系統嗎?  若尚未核對成績請按 [NO] 若確定已核對成績請按 [Yes]")) != Dialogs::Yes)
        return;
    if (FNaAnswer)
        FNaAnswer->hide();
    // Removes the files while the session still holds the paper. The picture names come from its
    // items in memory, not from the dataset that closing shuts.
    m_session.leave();
    WindowStyle::setStayOnTop(this, false);
    close();
}
