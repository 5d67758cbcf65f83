#include "UniEnter.h"

#include "ClientDataSet.h"
#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalRunner.h"
#include "mail/MailTransport.h"
#include "PasswordResetMail.h"
#include "PasswordSubstitution.h"
#include "settings/Settings.h"
#include "text/Trim.h"
#include "TServerMethods1Client.h"
#include "UniManu.h"
#include "UniPw.h"
#include "workstation/Workstation.h"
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
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

using namespace xumexam;

TFEnter *FEnter = nullptr;

namespace {

const QSize kClientSize(524, 399);
const QSize kPanelSize(360, 176);
const int kPanelTop = 166;
const QString kHiddenPreset = QStringLiteral("******");
const QString kProctorPreset = QStringLiteral("****");
const QString kMailPreset = QStringLiteral("**@****");
const QString kBarredMessage = QStringLiteral("你已沒有權限再登入!");

// The hourglass while the form waits for the server; gone before another form opens.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    void release()
    {
        if (m_active)
            QApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};

// Ids and passwords are refused when they spell the word in one of its usual casings.
bool hasNullWord(const QString &text)
{
    return text.contains(QLatin1String("null")) || text.contains(QLatin1String("Null")) ||
           text.contains(QLatin1String("NULL"));
}

// The form does not handle a failing server beyond saying what failed.
void reportServerError(const QString &error)
{
    ShowMessage(error);
}

bool openWith(ClientDataSet &dataSet, const QString &commandText, const QVariantList &params)
{
    dataSet.close();
    dataSet.clearParams();
    dataSet.setCommandText(commandText);
    for (int i = 0; i < params.size(); ++i)
        dataSet.setParam(QStringLiteral("Q%1").arg(i + 1), params.at(i));
    if (dataSet.open())
        return true;
    reportServerError(dataSet.lastError());
    return false;
}

// Rows the server refused went through the update-error dialog already.
bool applied(ClientDataSet &dataSet)
{
    const int errors = dataSet.applyUpdates(0);
    if (errors < 0)
        reportServerError(dataSet.lastError());
    return errors == 0;
}

bool postAndApply(ClientDataSet &dataSet)
{
    if (!dataSet.post()) {
        reportServerError(dataSet.lastError());
        return false;
    }
    return applied(dataSet);
}

bool isMissingMailAddress(const QString &address)
{
    return address.isEmpty() || address.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0 ||
           address == QStringLiteral("無");
}

// Empty when the user leaves the placeholder or cancels.
QString askMailAddress()
{
    for (;;) {
        const QString answer =
            InputBox(QStringLiteral("告訴我Email"), QStringLiteral("請輸入你常用Email"), kMailPreset);
        if (answer == kMailPreset)
            return {};
        if (!Trim(answer).isEmpty())
            return Trim(answer);
    }
}

// Asks until the proctor password is given; false when the user leaves the preset or cancels.
bool askProctorPassword()
{
    for (;;) {
        QString answer = kProctorPreset;
        if (!InputQuery(QStringLiteral("試務密碼驗證"), QStringLiteral("請輸入試務密碼!"), answer, true) ||
            answer == kProctorPreset)
            return false;
        if (Settings::current().isProctorPassword(answer))
            return true;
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
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return box;
}

QLabel *makeCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Typing in either box copies the text into the other.
void mirror(QLineEdit *one, QLineEdit *other)
{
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

TFEnter::TFEnter(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      Image1(new QLabel(this)), Timer1(new QTimer(this))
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
    layout->addWidget(makeCaption(QStringLiteral("學/職號: "), Panel1), 0, 0);
    layout->addWidget(Edit1, 0, 1, 1, 2);
    layout->addWidget(makeCaption(QStringLiteral("密碼: "), Panel1), 1, 0);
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
    layout->addWidget(makeCaption(QStringLiteral("試卷編號"), PanelDeleteLog), 0, 0);
    layout->addWidget(EditDelExamid, 0, 1);
    layout->addWidget(makeCaption(QStringLiteral("考生學號"), PanelDeleteLog), 1, 0);
    layout->addWidget(EditDelUserid, 1, 1);
    layout->addWidget(makeCaption(QStringLiteral("試務解碼"), PanelDeleteLog), 2, 0);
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
    EditDelayMinutes->setMaxLength(2);
    EditDelayMinutes->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), EditDelayMinutes));
    BitBtn3 = new QPushButton(QStringLiteral("確       認"), PanelDelay);
    LinkDelayQuit = makeLink(QStringLiteral("離   開"), QString(), PanelDelay);

    auto *layout = new QGridLayout(PanelDelay);
    layout->setContentsMargins(20, 8, 20, 6);
    layout->setVerticalSpacing(4);
    layout->addWidget(makeCaption(QStringLiteral("試卷編號"), PanelDelay), 0, 0);
    layout->addWidget(EditDelayExamid, 0, 1, 1, 2);
    layout->addWidget(makeCaption(QStringLiteral("考生學號"), PanelDelay), 1, 0);
    layout->addWidget(EditDelayUserid, 1, 1, 1, 2);
    layout->addWidget(makeCaption(QStringLiteral("試務解碼"), PanelDelay), 2, 0);
    layout->addWidget(MEditDelayCode, 2, 1, 1, 2);
    layout->addWidget(makeCaption(QStringLiteral("延長時間"), PanelDelay), 3, 0);
    layout->addWidget(EditDelayMinutes, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("分"), PanelDelay), 3, 2);
    layout->addWidget(BitBtn3, 4, 1, 1, 2);
    layout->addWidget(LinkDelayQuit, 5, 1, 1, 2, Qt::AlignRight);
    PanelDelay->hide();

    mirror(EditDelExamid, EditDelayExamid);
    mirror(EditDelUserid, EditDelayUserid);
    mirror(MEditDelCode, MEditDelayCode);
    connect(BitBtn3, &QPushButton::clicked, this, &TFEnter::BitBtn3Click);
    connect(LinkDelayQuit, &QPushButton::clicked, this, &TFEnter::LinkPanelQuitClick);
}

void TFEnter::FormCreate()
{
    FailedLogins = 0;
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

bool TFEnter::FormActivate()
{
    // The message below hands the focus away and back; that is no new activation.
    m_activating = true;
    const auto done = qScopeGuard([this] { m_activating = false; });
    for (int attempt = 1; attempt <= ActivationAttempts; ++attempt) {
        if (activateOnce())
            return true;
    }
    ShowMessage(QStringLiteral("登入頁無法取得伺服器的時間與系所資料，請通知試務人員!"));
    return false;
}

bool TFEnter::activateOnce()
{
    setStayOnTop(true);
    if (!CM1->SQLConnection1->setConnected(true))
        return false;
    TServerMethods1Client methods(CM1->SQLConnection1);
    bool ok = false;
    const QDateTime serverTime = methods.GetServerTime(Workstation::current().currentDateTime(), &ok);
    if (!ok)
        return false;
    Clock.setTime(serverTime.time());
    EditClock->setText(Clock.text());
    Edit1->setFocus();
    centrePanels();

    ClientDataSet &departments = *CM1->CDSExamDept;
    departments.close();
    departments.clearParams();
    departments.setCommandText(QStringLiteral("Select * from ExamDept where id <> :Q1"));
    departments.setParam(QStringLiteral("Q1"), 0);
    if (!departments.open())
        return false;
    ListBox1->clear();
    for (departments.first(); !departments.eof(); departments.next())
        ListBox1->addItem(Trim(departments.text(QStringLiteral("dept"))));
    departments.close();
    return true;
}

void TFEnter::Timer1Timer()
{
    Clock.tick();
    EditClock->setText(Clock.text());
}

void TFEnter::BitBtn1Click()
{
    const QString id = Edit1->text();
    const QString typedPassword = MEdit1->text();
    if (Trim(id).isEmpty() || Trim(typedPassword).isEmpty())
        return;
    if (hasNullWord(id) || hasNullWord(typedPassword)) {
        ShowMessage(QStringLiteral("輸入資料格式不符!\nData format is incorrect!"));
        clearLoginBoxes();
        return;
    }
    const QString password = PasswordSubstitution::apply(typedPassword);

    WaitCursor waitCursor;
    ClientDataSet &user = *CM1->CDSExamUser;
    const auto cleanUp = qScopeGuard([&user] { user.close(); });
    if (!CM1->SQLConnection1->setConnected(true)) {
        reportServerError(CM1->SQLConnection1->lastError());
        return;
    }
    NewRes(1024, 768);
    if (!CM1->SetAcademicYearFromServer()) {
        reportServerError(CM1->SQLConnection1->lastError());
        return;
    }
    CM1->UserID = Trim(id);
    if (!openWith(user, QStringLiteral("Select * from ExamUser Where Userid = :Q1 and UserPwd = :Q2"),
                  {CM1->UserID, password}))
        return;
    if (user.recordCount() == 1 && Trim(user.text(QStringLiteral("status"))) == QLatin1String("0")) {
        ShowMessage(kBarredMessage);
        return;
    }
    if (user.recordCount() != 1) {
        ShowMessage(QStringLiteral("登入資料不符，請重新輸入登入資料!"));
        clearLoginBoxes();
        if (++FailedLogins > 3)
            close();
        else
            Edit1->setFocus();
        return;
    }
    fillSession(user, password);
    if (!CM1->WriteExamTrack(QStringLiteral("Select top 0 * from examtrack where userid = :Q1"),
                             QStringLiteral("Login: ") + LabelIP->text())) {
        reportServerError(CM1->CDSExamTrack->lastError());
        return;
    }
    setStayOnTop(false);
    clearLoginBoxes();
    waitCursor.release();
    if (typedPassword.size() >= 8) {
        TFManu menu(this);
        ShowModal(menu);
    } else {
        TFPw passwordChange(this);
        ShowModal(passwordChange);
    }
}

void TFEnter::fillSession(const ClientDataSet &user, const QString &password)
{
    CM1->UserPw = password;
    CM1->UserName = user.text(QStringLiteral("username"));
    CM1->TeacherName = CM1->UserName;
    CM1->UserEmail = user.text(QStringLiteral("email"));
    CM1->UserRole = Trim(user.text(QStringLiteral("usertype"))).toInt();
    const QString department = Trim(user.text(QStringLiteral("depname")));
    CM1->Userdept = department.isEmpty() ? QStringLiteral("澄嵐教師/職員") : department;
}

void TFEnter::LinkQuitClick()
{
    close();
}

void TFEnter::closeEvent(QCloseEvent *event)
{
    NewRes(CM1->ScreenW, CM1->ScreenH);
    QWidget::closeEvent(event);
    QCoreApplication::quit();
}

void TFEnter::LinkForgetClick()
{
    setStayOnTop(false);
    const QString userId =
        InputBox(QStringLiteral("告訴我身份"), QStringLiteral("請輸入你的學/職號"), kHiddenPreset);
    if (userId == kHiddenPreset)
        return;
    const QString identity = InputBox(QStringLiteral("身分資料確認"),
                                      QStringLiteral("請輸入你的身分字號前6碼(含英文)"), kHiddenPreset);
    if (identity == kHiddenPreset)
        return;

    ClientDataSet &user = *CM1->CDSExamUser;
    const auto cleanUp = qScopeGuard([&user] { user.close(); });
    if (!CM1->SetAcademicYearFromServer()) {
        reportServerError(CM1->SQLConnection1->lastError());
        return;
    }
    if (!openResetUser(userId, identity))
        return;
    if (user.isEmpty()) {
        ShowMessage(QStringLiteral("系統查無你的帳號資料，請洽服務台(分機 %1)!")
                        .arg(Settings::current().helpDeskExtension()));
        return;
    }
    // A barred user gets no new password either.
    if (Trim(user.text(QStringLiteral("status"))) == QLatin1String("0")) {
        ShowMessage(kBarredMessage);
        return;
    }
    if (Trim(user.text(QStringLiteral("usertype"))) == QLatin1String("1")) {
        if (!logInWithIdentity(userId, identity))
            return;
        // The menu's forms use the user table too.
        if (!openResetUser(userId, identity) || user.isEmpty())
            return;
    }
    mailNewPassword();
}

bool TFEnter::openResetUser(const QString &userId, const QString &identity)
{
    return openWith(*CM1->CDSExamUser,
                    QStringLiteral("Select * from ExamUser where (Userid = :Q1) and (sid = :Q2)"),
                    {userId, identity});
}

// A student gets in at once with the identity characters as password.
bool TFEnter::logInWithIdentity(const QString &userId, const QString &identity)
{
    ClientDataSet &user = *CM1->CDSExamUser;
    user.edit();
    user.setValue(QStringLiteral("userpwd"), Trim(identity));
    if (!user.post()) {
        reportServerError(user.lastError());
        return false;
    }
    CM1->UserRole = 1;
    CM1->UserID = userId;
    CM1->UserName = user.text(QStringLiteral("username"));
    CM1->Userdept = Trim(user.text(QStringLiteral("depname")));
    CM1->UserEmail = user.text(QStringLiteral("email"));
    CM1->UserPw = user.text(QStringLiteral("sid"));
    if (!applied(user))
        return false;
    TFManu menu(this);
    ShowModal(menu);
    return true;
}

// The new password is stored before the mail goes out and put back when it cannot be sent, so a
// mailed password always works and a failed mail leaves the old one.
void TFEnter::mailNewPassword()
{
    if (MessageDlg(QStringLiteral("系統將傳送新密碼到你學校的Email信箱!"), Dialogs::Information) !=
        Dialogs::Yes) {
        ShowMessage(QStringLiteral("密碼無法透過Email傳送!"));
        return;
    }
    const QString newPassword = QString::number(QRandomGenerator::system()->bounded(100000, 999999));
    ClientDataSet &user = *CM1->CDSExamUser;
    QString address = Trim(user.text(QStringLiteral("email")));
    if (isMissingMailAddress(address)) {
        address = askMailAddress();
        if (address.isEmpty())
            return;
    }
    const QString oldPassword = user.text(QStringLiteral("userpwd"));
    user.edit();
    user.setValue(QStringLiteral("email"), address);
    user.setValue(QStringLiteral("userpwd"), newPassword);
    if (!postAndApply(user))
        return;

    const MailMessage mail = PasswordResetMail::build(address, user.text(QStringLiteral("username")),
                                                      newPassword, Workstation::current().currentDateTime());
    QString error;
    if (MailTransport::current().send(mail, &error)) {
        ShowMessage(QStringLiteral("新密碼已成功送至 ") + address);
        return;
    }
    ShowMessage(QStringLiteral("系統發送Email通知出現錯誤!"));
    user.edit();
    user.setValue(QStringLiteral("userpwd"), oldPassword);
    postAndApply(user);
}

void TFEnter::MenuDeleteLogClick()
{
    unlockPanel(PanelDeleteLog, EditDelExamid);
}

void TFEnter::MenuDelayClick()
{
    unlockPanel(PanelDelay, EditDelayExamid);
}

void TFEnter::unlockPanel(QFrame *panel, QLineEdit *firstBox)
{
    setStayOnTop(false);
    if (askProctorPassword()) {
        showPanel(panel);
        firstBox->setFocus();
    }
    setStayOnTop(true);
}

void TFEnter::BitBtn2Click()
{
    const QString examid = Trim(EditDelExamid->text());
    const QString userid = Trim(EditDelUserid->text());
    const QString code = Trim(MEditDelCode->text());
    if (examid.isEmpty() || userid.isEmpty() || code.isEmpty())
        return;
    ClientDataSet &entries = *CM1->CDSExamLog;
    ClientDataSet &exam = *CM1->CDSXumexamid;
    if (!openWith(entries, QStringLiteral("Select * From ExamLog Where Examid = :Q1 and Userid = :Q2"),
                  {examid, userid}) ||
        !openWith(exam, QStringLiteral("Select * from XumExamid where (Examid = :Q1) and (Examidkey = :Q2)"),
                  {examid, code}))
        return;
    if (entries.isEmpty()) {
        ShowMessage(QStringLiteral("目前找不到資料"));
        EditDelExamid->clear();
        EditDelUserid->clear();
        EditDelExamid->setFocus();
        return;
    }
    if (exam.isEmpty())
        return;
    CM1->examidkey = exam.integer(QStringLiteral("Examidkey"));
    while (!entries.isEmpty()) {
        entries.first();
        entries.deleteRecord();
    }
    if (!applied(entries))
        return;
    ShowMessage(QStringLiteral("考生登入試卷編號: ") + examid + QStringLiteral(" 紀錄已刪除"));
    showPanel(Panel1);
}

void TFEnter::BitBtn3Click()
{
    const QString examid = Trim(EditDelayExamid->text());
    const QString userid = Trim(EditDelayUserid->text());
    const QString code = Trim(MEditDelayCode->text());
    const QString minutes = Trim(EditDelayMinutes->text());
    if (examid.isEmpty() || userid.isEmpty() || code.isEmpty() || minutes.isEmpty()) {
        ShowMessage(QStringLiteral("資料填寫不完全!"));
        return;
    }
    ClientDataSet &delay = *CM1->CDSExamDelay;
    ClientDataSet &exam = *CM1->CDSXumexamid;
    if (!openWith(delay, QStringLiteral("Select * from ExamDelay where (Userid = :Q1) and (Examid = :Q2)"),
                  {userid, examid}) ||
        !openWith(exam, QStringLiteral("Select * from XumExamid where (ExamidKey = :Q1) and (Examid = :Q2)"),
                  {code, examid}))
        return;
    if (exam.isEmpty()) {
        ShowMessage(QStringLiteral("資料有誤!"));
        return;
    }
    if (delay.isEmpty())
        delay.insert();
    else
        delay.edit();
    delay.setValue(QStringLiteral("examid"), examid);
    delay.setValue(QStringLiteral("Userid"), userid);
    delay.setValue(QStringLiteral("ExamCode"), code);
    delay.setValue(QStringLiteral("ExamDelayTime"), minutes);
    if (!postAndApply(delay))
        return;
    ShowMessage(QStringLiteral("資料新增/修改成功!"));
    showPanel(Panel1);
}

void TFEnter::LinkPanelQuitClick()
{
    showPanel(Panel1);
}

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

// Changing the flag takes a shown window down; it comes back at once with the new style.
void TFEnter::setStayOnTop(bool onTop)
{
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown)
        show();
}
