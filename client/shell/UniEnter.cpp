/*
 * Stacks three panels on one spot of a fixed-size window, one visible at a time, and turns clicks
 * into calls on Login, PasswordReset and ExamOfficeDesk, whose step codes decide which boxes are
 * cleared and what opens next. The constructor makes the widgets, then FormCreate switches the
 * display and starts the clock; CM1 and UseCaseContext have to be ready before that. Window
 * activations queue FormActivate, which fetches the server's time and departments, and two flags
 * keep those activations from nesting. closeEvent puts the display back and ends the program.
 */
#include "UniEnter.h"

#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalRunner.h"
#include "forms/AccessibleNames.h"
#include "forms/WindowStyle.h"
#include "mail/MailTransport.h"
#include "PasswordReset.h"
#include "text/Trim.h"
#include "UniManu.h"
#include "UniPw.h"
#include "workstation/WorkstationOperations.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

using namespace xumexam;

TFEnter *FEnter = nullptr;

namespace {

const QSize kClientSize(524, 399);
const QSize kPanelSize(360, 176);
// The panels span y 166 to 342, which leaves 10 pixels under the artwork (16 + 140 = 156) and 25
// above the clock row at 399 - 32 = 367.
const int kPanelTop = 166;
// Doubles as a sentinel: an answer still equal to the preset is read as no answer, and
// LinkForgetClick stops on it.
const QString kHiddenPreset = QStringLiteral("******");
const QString kMailPreset = QStringLiteral("**@****");

// Empty when the user leaves the placeholder or cancels.
QString askMailAddress()
{
    // A blank answer is asked for again, so the caller gets either a trimmed address with some
    // text in it or the empty string that stands for giving up.
    for (;;) {
        const QString answer =
            InputBox(QStringLiteral("告訴我Email"), QStringLiteral("請輸入你常用Email"), kMailPreset);
        if (answer == kMailPreset)
            return {};
        if (!Trim(answer).isEmpty())
            return Trim(answer);
    }
}

QPushButton *makeLink(const QString &text, const QString &hint, QWidget *parent)
{
    auto *link = new QPushButton(text, parent);
    link->setFlat(true);
    link->setAutoDefault(false);
    link->setCursor(Qt::PointingHandCursor);
    link->setFocusPolicy(Qt::NoFocus);
    link->setToolTip(hint);
    link->setStyleSheet(QStringLiteral(
        "QPushButton { color: #9fd0ff; text-decoration: underline; border: none; padding: 2px; }"));
    return link;
}

QLineEdit *makeMaskedBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, drawn instead of the style's own masking
    // character.
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return box;
}

// Typing in either box copies the text into the other.
void mirror(QLineEdit *one, QLineEdit *other)
{
    // The comparison ends the echo. Typing 7 in one box sets the other, whose own textChanged then
    // calls copy back on the first; the texts are equal by then, so setText is skipped and the
    // cursor in the box being typed in stays where it is.
    const auto copy = [](QLineEdit *to, const QString &text) {
        if (to->text() != text)
            to->setText(text);
    };
    QObject::connect(one, &QLineEdit::textChanged, other, [=](const QString &text) { copy(other, text); });
    QObject::connect(other, &QLineEdit::textChanged, one, [=](const QString &text) { copy(one, text); });
}

QFrame *makePanel(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(0x1c, 0x2a, 0x3a));
    palette.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(palette);
    panel->setFixedSize(kPanelSize);
    return panel;
}

// The picture above the login panel, drawn rather than shipped.
QPixmap loginArtwork(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    QLinearGradient glow(area.topLeft(), area.bottomLeft());
    glow.setColorAt(0, QColor(0x0b, 0x2a, 0x4a));
    glow.setColorAt(1, Qt::black);
    painter.fillRect(area, glow);
    QFont title;
    title.setFamilies({QStringLiteral("微軟正黑體"), QStringLiteral("Noto Sans CJK TC")});
    title.setPixelSize(size.height() / 4);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(0xe8, 0xf1, 0xff));
    painter.drawText(area.adjusted(0, 0, 0, -area.height() / 3), Qt::AlignCenter,
                     QStringLiteral("澄嵐大電腦線上測驗系統"));
    title.setPixelSize(size.height() / 9);
    title.setBold(false);
    painter.setFont(title);
    painter.setPen(QColor(0x9f, 0xd0, 0xff));
    painter.drawText(area.adjusted(0, area.height() * 2 / 3, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("Computer-Based Testing"));
    return pixmap;
}

} // namespace

// Order matters here. The build functions come first, buildDelayPanel after buildDeleteLogPanel
// because it connects to that panel's boxes. Naming the buttons needs them all to exist, and
// FormCreate runs last because it places the panels and starts the timer.
TFEnter::TFEnter(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      Image1(new QLabel(this)), Timer1(new QTimer(this)), m_login(UseCaseContext::current()),
      m_desk(UseCaseContext::current())
{
    setObjectName(QStringLiteral("FEnter"));
    setFixedSize(kClientSize);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    QFont font = this->font();
    font.setFamilies({QStringLiteral("微軟正黑體"), QStringLiteral("Noto Sans CJK TC")});
    setFont(font);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(loginArtwork(QSize(440, 140)));
    Image1->setFixedSize(440, 140);
    Image1->move(0, 16);

    buildLoginPanel();
    buildDeleteLogPanel();
    buildDelayPanel();

    EditClock = new QLineEdit(this);
    EditClock->setObjectName(QStringLiteral("EditClock"));
    EditClock->setReadOnly(true);
    EditClock->setFocusPolicy(Qt::NoFocus);
    EditClock->setFrame(false);
    EditClock->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: #c0c0c0; }"));
    EditClock->setGeometry(12, kClientSize.height() - 32, 300, 22);
    LabelIP = new QLabel(this);
    LabelIP->setObjectName(QStringLiteral("LabelIP"));
    LabelIP->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelIP->setGeometry(kClientSize.width() - 212, kClientSize.height() - 32, 200, 22);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->hide();
    // Neither has a label: the clock names itself by what it shows, the list by what it holds.
    EditClock->setAccessibleName(QStringLiteral("伺服器時間"));
    ListBox1->setAccessibleName(QStringLiteral("系所"));
    AccessibleNames::nameButtonsByCaption(this);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFEnter::Timer1Timer);

    if (const QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());
    FormCreate();
}

TFEnter::~TFEnter() = default;

void TFEnter::buildLoginPanel()
{
    Panel1 = makePanel(QStringLiteral("Panel1"), this);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Account"));
    // Lets digits alone be typed. An empty text matches too, which matters because QLineEdit holds
    // back returnPressed for text its validator does not accept: Enter in an empty box still
    // reaches BitBtn1Click, and Login decides what to make of it.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit1));
    MEdit1 = makeMaskedBox(Panel1);
    MEdit1->setObjectName(QStringLiteral("MEdit1"));
    MEdit1->setToolTip(QStringLiteral("Password"));
    BitBtn1 = new QPushButton(QStringLiteral("登入"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Login"));
    BitBtn1->setDefault(true);
    LinkForget = makeLink(QStringLiteral("忘記密碼"), QStringLiteral("Forget password"), Panel1);
    LinkQuit = makeLink(QStringLiteral("離   開"), QStringLiteral("Quit"), Panel1);
    LinkOffice = makeLink(QStringLiteral("試務專用*"), QStringLiteral("按右鍵有更多功能可操作"), Panel1);
    LinkOffice->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MenuDeleteLog = PopupMenu1->addAction(QStringLiteral("刪除登入紀錄"));
    MenuDelay = PopupMenu1->addAction(QStringLiteral("延長考試時間"));

    auto *layout = new QGridLayout(Panel1);
    layout->setContentsMargins(20, 16, 20, 8);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("學/職號: "), Edit1), 0, 0);
    layout->addWidget(Edit1, 0, 1, 1, 2);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("密碼: "), MEdit1), 1, 0);
    layout->addWidget(MEdit1, 1, 1, 1, 2);
    layout->addWidget(BitBtn1, 2, 1, 1, 2);
    layout->addWidget(LinkForget, 3, 0);
    layout->addWidget(LinkQuit, 3, 1);
    layout->addWidget(LinkOffice, 3, 2);

    connect(BitBtn1, &QPushButton::clicked, this, &TFEnter::BitBtn1Click);
    // Enter in either box presses the default button, as it does on a dialog.
    connect(Edit1, &QLineEdit::returnPressed, this, &TFEnter::BitBtn1Click);
    connect(MEdit1, &QLineEdit::returnPressed, this, &TFEnter::BitBtn1Click);
    connect(LinkForget, &QPushButton::clicked, this, &TFEnter::LinkForgetClick);
    connect(LinkQuit, &QPushButton::clicked, this, &TFEnter::LinkQuitClick);
    connect(LinkOffice, &QPushButton::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(LinkOffice->mapToGlobal(at)); });
    connect(MenuDeleteLog, &QAction::triggered, this, &TFEnter::MenuDeleteLogClick);
    connect(MenuDelay, &QAction::triggered, this, &TFEnter::MenuDelayClick);
}

void TFEnter::buildDeleteLogPanel()
{
    PanelDeleteLog = makePanel(QStringLiteral("PanelDeleteLog"), this);
    EditDelExamid = new QLineEdit(PanelDeleteLog);
    EditDelUserid = new QLineEdit(PanelDeleteLog);
    MEditDelCode = makeMaskedBox(PanelDeleteLog);
    BitBtn2 = new QPushButton(QStringLiteral("刪除登入紀錄"), PanelDeleteLog);
    LinkDelQuit = makeLink(QStringLiteral("離   開"), QString(), PanelDeleteLog);

    auto *layout = new QGridLayout(PanelDeleteLog);
    layout->setContentsMargins(20, 12, 20, 8);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("試卷編號"), EditDelExamid), 0, 0);
    layout->addWidget(EditDelExamid, 0, 1);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("考生學號"), EditDelUserid), 1, 0);
    layout->addWidget(EditDelUserid, 1, 1);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("試務解碼"), MEditDelCode), 2, 0);
    layout->addWidget(MEditDelCode, 2, 1);
    layout->addWidget(BitBtn2, 3, 1);
    layout->addWidget(LinkDelQuit, 4, 1, Qt::AlignRight);
    PanelDeleteLog->hide();

    connect(BitBtn2, &QPushButton::clicked, this, &TFEnter::BitBtn2Click);
    connect(LinkDelQuit, &QPushButton::clicked, this, &TFEnter::LinkPanelQuitClick);
}

void TFEnter::buildDelayPanel()
{
    PanelDelay = makePanel(QStringLiteral("PanelDelay"), this);
    EditDelayExamid = new QLineEdit(PanelDelay);
    EditDelayUserid = new QLineEdit(PanelDelay);
    MEditDelayCode = makeMaskedBox(PanelDelay);
    EditDelayMinutes = new QLineEdit(PanelDelay);
    // Two digits limit the entry to 0 to 99 minutes. An empty box is accepted here as well and
    // reaches ExamOfficeDesk as an empty string.
    EditDelayMinutes->setMaxLength(2);
    EditDelayMinutes->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), EditDelayMinutes));
    BitBtn3 = new QPushButton(QStringLiteral("確       認"), PanelDelay);
    LinkDelayQuit = makeLink(QStringLiteral("離   開"), QString(), PanelDelay);

    auto *layout = new QGridLayout(PanelDelay);
    layout->setContentsMargins(20, 8, 20, 6);
    layout->setVerticalSpacing(4);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("試卷編號"), EditDelayExamid), 0, 0);
    layout->addWidget(EditDelayExamid, 0, 1, 1, 2);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("考生學號"), EditDelayUserid), 1, 0);
    layout->addWidget(EditDelayUserid, 1, 1, 1, 2);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("試務解碼"), MEditDelayCode), 2, 0);
    layout->addWidget(MEditDelayCode, 2, 1, 1, 2);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("延長時間"), EditDelayMinutes), 3, 0);
    layout->addWidget(EditDelayMinutes, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("分"), PanelDelay), 3, 2);
    layout->addWidget(BitBtn3, 4, 1, 1, 2);
    layout->addWidget(LinkDelayQuit, 5, 1, 1, 2, Qt::AlignRight);
    PanelDelay->hide();

    // The paper number, student number and code are shared by both office panels: what was typed
    // for a deletion is already there when the extension panel opens, and clearing one side clears
    // the other.
    mirror(EditDelExamid, EditDelayExamid);
    mirror(EditDelUserid, EditDelayUserid);
    mirror(MEditDelCode, MEditDelayCode);
    connect(BitBtn3, &QPushButton::clicked, this, &TFEnter::BitBtn3Click);
    connect(LinkDelayQuit, &QPushButton::clicked, this, &TFEnter::LinkPanelQuitClick);
}

// Changes the display to 1024 by 768, which closeEvent undoes with the size kept in CM1. The
// address and connection name are read from CM1 once, here, so they must be filled in before the
// form is created.
void TFEnter::FormCreate()
{
    NewRes(1024, 768);
    centrePanels();
    Image1->move((width() - Image1->width()) / 2, Image1->y());
    EditClock->setText(Clock.text());
    Timer1->start();
    LabelIP->setText(CM1->UserIP);
    setWindowTitle(QStringLiteral("®登入(V5.0 2019-01) | ") + CM1->ConnAP);
    CM1->StrUpdate = QByteArrayLiteral("V4.05 2017-09-11");
    Timer1Timer();
}

// Turns activations into queued FormActivate calls. m_activationQueued folds the activation events
// that arrive before the queued call runs into one, and m_activating covers the time during the
// call. An event dropped this way is not made up for later.
bool TFEnter::event(QEvent *event)
{
    // The main form asks to be the active window; a display without a window manager would
    // otherwise never activate it.
    if (event->type() == QEvent::Show)
        activateWindow();
    // Run after the activation is through: changing the window's style takes it down and up again.
    if (event->type() == QEvent::WindowActivate && !m_activating && !m_activationQueued) {
        m_activationQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_activationQueued = false;
                FormActivate();
            },
            Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

// Stops at the first attempt that succeeds. With three attempts, a server that fails twice and
// then answers causes no message; after three failures the message appears and the form stays
// open, so the next activation tries again.
bool TFEnter::FormActivate()
{
    // The message below hands the focus away and back; that is no new activation.
    m_activating = true;
    // Resets the flag on both ways out. Left set, it would make event ignore all later
    // activations, and the clock would not be set from the server again.
    const auto done = qScopeGuard([this] { m_activating = false; });
    for (int attempt = 1; attempt <= ActivationAttempts; ++attempt) {
        if (activateOnce())
            return true;
    }
    ShowMessage(QStringLiteral("登入頁無法取得伺服器的時間與系所資料，請通知試務人員!"));
    return false;
}

// A failed attempt changes nothing but the stay-on-top style: the clock, the focus and the list
// are touched after the ok check, so they keep their earlier values.
bool TFEnter::activateOnce()
{
    WindowStyle::setStayOnTop(this, true);
    const Login::Activation activation = m_login.activate();
    if (!activation.ok)
        return false;
    Clock.setTime(activation.serverTime);
    EditClock->setText(Clock.text());
    Edit1->setFocus();
    centrePanels();
    // This runs again with later activations, so the list is emptied first; otherwise the
    // departments would be appended once more each time.
    ListBox1->clear();
    ListBox1->addItems(activation.departments);
    return true;
}

// Between activations the time shown advances by these local ticks; activateOnce then sets it to
// the server's time again, which corrects any drift.
void TFEnter::Timer1Timer()
{
    Clock.tick();
    EditClock->setText(Clock.text());
}

// Login's step decides what becomes of the boxes. Ignored, Barred and ServerError leave the typed
// text for another try, while the refusals clear it. TooManyFailures also closes the form and with
// it the program. Only the two Open steps get past the switch.
void TFEnter::BitBtn1Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Login::Result result = m_login.logIn(Edit1->text(), MEdit1->text());
    QApplication::restoreOverrideCursor();
    ShowMessageIfAny(result.message);
    switch (result.step) {
    case Login::Ignored:
    case Login::Barred:
    case Login::ServerError:
        return;
    case Login::RefusedFormat:
        clearLoginBoxes();
        return;
    case Login::Failed:
        clearLoginBoxes();
        Edit1->setFocus();
        return;
    case Login::TooManyFailures:
        clearLoginBoxes();
        close();
        return;
    case Login::OpenMenu:
    case Login::OpenPasswordChange:
        // Lets the next form come in front of this one. The boxes are emptied now because this
        // form shows again after "回登入頁" and would otherwise still hold the previous user's number
        // and password.
        WindowStyle::setStayOnTop(this, false);
        clearLoginBoxes();
        break;
    }
    if (result.step == Login::OpenPasswordChange) {
        TFPw passwordChange(this);
        // Changed, the user is logged in again with the new password and goes on in the menu.
        if (ShowModal(passwordChange) != QDialog::Accepted)
            return;
    }
    openMenu();
}

// Runs the menu modally with this form as its parent. The menu object is destroyed when the
// function returns, so each login gets a new one with entries built for its own role.
void TFEnter::openMenu()
{
    TFManu menu(this);
    // "登出" ends the program; "回登入頁" comes back here.
    if (ShowModal(menu) == TFManu::LoggedOut)
        close();
}

void TFEnter::LinkQuitClick()
{
    close();
}

// Counterpart of the NewRes call in FormCreate: the size remembered in CM1 is set again before the
// program is told to quit.
void TFEnter::closeEvent(QCloseEvent *event)
{
    NewRes(CM1->ScreenW, CM1->ScreenH);
    QWidget::closeEvent(event);
    QCoreApplication::quit();
}

// Two questions identify the user, and leaving either preset untouched ends the reset before a
// PasswordReset object exists.
void TFEnter::LinkForgetClick()
{
    WindowStyle::setStayOnTop(this, false);
    const QString userId =
        InputBox(QStringLiteral("告訴我身份"), QStringLiteral("請輸入你的學/職號"), kHiddenPreset);
    if (userId == kHiddenPreset)
        return;
    const QString identity = InputBox(QStringLiteral("身分資料確認"),
                                      QStringLiteral("請輸入你的身分字號前6碼(含英文)"), kHiddenPreset);
    if (identity == kHiddenPreset)
        return;

    PasswordReset reset(UseCaseContext::current(), MailTransport::current());
    // finish runs on each return below, for a refused user and a declined mail as well. The guard
    // is declared after reset, so it fires while reset is still alive.
    const auto endReset = qScopeGuard([&reset] { reset.finish(); });
    const PasswordReset::Result found = reset.findUser(userId, identity);
    ShowMessageIfAny(found.message);
    if (found.step == PasswordReset::LoggedIn)
        openMenu();
    else if (found.step != PasswordReset::Found)
        return;
    if (MessageDlg(QStringLiteral("系統將傳送新密碼到你學校的Email信箱!"), Dialogs::Information) !=
        Dialogs::Yes) {
        ShowMessage(QStringLiteral("密碼無法透過Email傳送!"));
        return;
    }
    // askMailAddress is handed over as a function, so the reset object decides whether the user is
    // asked at all.
    ShowMessageIfAny(reset.mailNewPassword(askMailAddress).message);
}

void TFEnter::MenuDeleteLogClick()
{
    unlockPanel(PanelDeleteLog, EditDelExamid);
}

void TFEnter::MenuDelayClick()
{
    unlockPanel(PanelDelay, EditDelayExamid);
}

// The shared way into both office panels. Stay-on-top is dropped while the password is asked and
// taken back whatever the answer; when the password is not accepted, the panel now showing stays.
void TFEnter::unlockPanel(QFrame *panel, QLineEdit *firstBox)
{
    WindowStyle::setStayOnTop(this, false);
    if (askProctorPassword()) {
        showPanel(panel);
        firstBox->setFocus();
    }
    WindowStyle::setStayOnTop(this, true);
}

bool TFEnter::askProctorPassword()
{
    return m_desk.askProctorPassword();
}

// NotFound empties the paper and student numbers, and through mirror those of the extension panel
// too, but keeps the code so that it need not be typed again. Done returns to the login panel.
void TFEnter::BitBtn2Click()
{
    const ExamOfficeDesk::Result result =
        m_desk.deleteEntryRecords(EditDelExamid->text(), EditDelUserid->text(), MEditDelCode->text());
    ShowMessageIfAny(result.message);
    if (result.step == ExamOfficeDesk::NotFound) {
        EditDelExamid->clear();
        EditDelUserid->clear();
        EditDelExamid->setFocus();
    } else if (result.step == ExamOfficeDesk::Done) {
        showPanel(Panel1);
    }
}

void TFEnter::BitBtn3Click()
{
    const ExamOfficeDesk::Result result = m_desk.grantExtraTime(
        EditDelayExamid->text(), EditDelayUserid->text(), MEditDelayCode->text(), EditDelayMinutes->text());
    ShowMessageIfAny(result.message);
    if (result.step == ExamOfficeDesk::Done)
        showPanel(Panel1);
}

void TFEnter::LinkPanelQuitClick()
{
    showPanel(Panel1);
}

// Shows one panel and hides the other two, which keeps them from overlapping on their common spot.
// The argument has to be one of the three; another pointer would hide them all.
void TFEnter::showPanel(QFrame *panel)
{
    for (QFrame *each : {Panel1, PanelDeleteLog, PanelDelay})
        each->setVisible(each == panel);
}

void TFEnter::centrePanels()
{
    for (QFrame *panel : {Panel1, PanelDeleteLog, PanelDelay})
        panel->move((width() - panel->width()) / 2, kPanelTop);
}

void TFEnter::clearLoginBoxes()
{
    Edit1->clear();
    MEdit1->clear();
}
