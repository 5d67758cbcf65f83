/*
 * Offers the functions of the user's role as radio buttons and runs the chosen one as a modal
 * form. FormCreate builds the entries from the role in CM1, FormActivate renews link, caption and
 * colours when the window is activated, and BitBtn1Click has the session approve a choice before
 * openFunctionForm runs it and acts on its result. Logging out and going back to the login form
 * both pass through done, which ends the session; the LoggedOut result tells the login form to
 * close as well.
 */
#include "UniManu.h"

#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalRunner.h"
#include "forms/AccessibleNames.h"
#include "RadioGroup.h"
#include "text/Trim.h"
#include "UniAdditem.h"
#include "UniCheckExam.h"
#include "UniConsent.h"
#include "UniCreateExam.h"
#include "UniExamMonitor.h"
#include "UniFanalysis.h"
#include "UniFExam.h"
#include "UniManage.h"
#include "UniPraQzit.h"
#include "UniPw.h"
#include "UniScoreQuery.h"
#include "workstation/Workstation.h"

#include <memory>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>

using namespace xumexam;

// Points to the newest menu: the constructor sets it, and the destructor clears it unless a later
// menu has taken it over.
TFManu *FManu = nullptr;

namespace {

const QColor kSkyBlue(0xa6, 0xca, 0xf0);
const QSize kPanelSize(520, 400);
const int kShadowOffset = 13;

QFont titleFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("微軟正黑體"), QStringLiteral("Noto Sans CJK TC")});
    return font;
}

void fill(QWidget *widget, const QBrush &brush)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, brush);
    widget->setPalette(palette);
}

QPixmap emblem(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    gradient.setColorAt(1, QColor(0x5b, 0x9b, 0xd5));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = titleFont();
    font.setPointSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("澄嵐大\n電腦測驗系統"));
    return pixmap;
}

// The forms of the functions built so far; the others open nothing yet.
std::unique_ptr<QDialog> createFunctionForm(MenuRoles::Function function)
{
    // The caller owns the form and has to expect null, which is the answer for a function without
    // a case here.
    switch (function) {
    case MenuRoles::ComputerTest:
        return std::make_unique<TFConsent>();
    case MenuRoles::LicensePractice:
        return std::make_unique<TFPraQuiz>();
    case MenuRoles::PasswordChange:
        return std::make_unique<TFPw>();
    case MenuRoles::ScoreQuery:
        return std::make_unique<TFScoreQuery>();
    case MenuRoles::AnswerChecking:
        return std::make_unique<TFCheckExam>();
    case MenuRoles::ItemAnalysis:
        return std::make_unique<TFAnalysis>();
    case MenuRoles::LicenseBankInput:
        return std::make_unique<TFAdditem>();
    case MenuRoles::ExamAuthoring:
        return std::make_unique<TFCreateExam>();
    case MenuRoles::ExamSettings:
        return std::make_unique<TFManage>();
    case MenuRoles::ExamMonitoring:
        return std::make_unique<TFExamMonitor>();
    default:
        return nullptr;
    }
}

} // namespace

// The widgets are created in the initializer list, so they all exist whenever resizeEvent calls
// placeControls. Panel1 arranges its contents by a layout, while Shape2, Label2 and Image2 lie
// outside it and are placed by hand.
TFManu::TFManu(QWidget *parent)
    : QDialog(parent, Qt::Window), Panel1(new QFrame(this)),
      RadioGroup1(new RadioGroup(QStringLiteral("選單"), Panel1)),
      BitBtn1(new QPushButton(QStringLiteral("確 定"), Panel1)), Label1(new QLabel(Panel1)),
      BitBtn2(new QPushButton(QStringLiteral("變更身份"), Panel1)), Image1(new QLabel(Panel1)),
      Shape1(new QFrame(Panel1)), Shape2(new QFrame(this)), Label2(new QLabel(this)),
      Image2(new QLabel(this)), m_session(UseCaseContext::current())
{
    setObjectName(QStringLiteral("FManu"));
    FManu = this;
    setFont(titleFont());
    setWindowState(Qt::WindowMaximized);
    resize(1024, 768);
    fill(this, kSkyBlue);

    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(kPanelSize);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    fill(Panel1, kSkyBlue.lighter(110));
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setFixedSize(kPanelSize);
    Shape2->lower();
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFixedHeight(12);

    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setToolTip(QStringLiteral("Menu"));
    connect(RadioGroup1, &RadioGroup::clicked, this, &TFManu::RadioGroup1Click);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Enter"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TFManu::BitBtn1Click);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("<a href=\"#\">回登入頁</a>"));
    Label1->setAccessibleName(QStringLiteral("回登入頁"));
    connect(Label1, &QLabel::linkActivated, this, &TFManu::Label1Click);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn2, &QPushButton::clicked, this, &TFManu::BitBtn2Click);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(emblem(QSize(200, 200)));

    auto *layout = new QGridLayout(Panel1);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(Shape1, 0, 0, 1, 2);
    layout->addWidget(RadioGroup1, 1, 0, 3, 1);
    layout->addWidget(Image1, 1, 1, Qt::AlignCenter);
    layout->addWidget(BitBtn2, 2, 1);
    layout->addWidget(BitBtn1, 3, 1);
    layout->addWidget(Label1, 4, 1, Qt::AlignRight);

    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::RichText);
    Label2->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(Label2, &QLabel::linkActivated, this, &TFManu::Label2Click);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedHeight(24);
    QLinearGradient strip(0, 0, 1, 0);
    // Coordinates from 0 to 1 are now relative to the widget being painted, so the gradient
    // stretches with the window instead of ending after one pixel.
    strip.setCoordinateMode(QGradient::ObjectMode);
    strip.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    strip.setColorAt(1, kSkyBlue);
    fill(Image2, strip);
    AccessibleNames::nameButtonsByCaption(this);

    FormCreate();
}

TFManu::~TFManu()
{
    if (FManu == this)
        FManu = nullptr;
}

bool TFManu::event(QEvent *event)
{
    // An ending program must not switch the display back again.
    if (event->type() == QEvent::WindowActivate && !m_ending)
        FormActivate();
    return QDialog::event(event);
}

void TFManu::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

// Runs again when the session's user changes, so it replaces the old entries. indexOf gives -1
// when the role's selected entry is not in the list, the same value itemIndex uses for none
// checked.
void TFManu::FormCreate()
{
    placeControls();
    RadioGroup1->clear();
    const QStringList entries = MenuRoles::entries(CM1->UserRole);
    RadioGroup1->setItems(entries);
    RadioGroup1->setItemIndex(int(entries.indexOf(MenuRoles::selectedEntry(CM1->UserRole))));
    BitBtn2->setVisible(MenuRoles::mayChangeIdentity(CM1->UserRole));
}

void TFManu::FormActivate()
{
    m_link = m_session.activate();
    Label2->setText(m_link.anchorHtml());
    Label2->setAccessibleName(m_link.text());
    // Label2 is in no layout, so it has to be fitted to its new text by hand.
    Label2->adjustSize();
    recolourShapes();
    setWindowTitle(m_session.caption());
    placeControls();
}

// Both ranges end at 254, since bounded(255) excludes its limit and so does % 255. A tick count of
// 1000 gives 1000 % 255 = 235 and the shadow colour (235, 50, 235).
void TFManu::recolourShapes()
{
    QRandomGenerator *random = QRandomGenerator::global();
    const QColor first(int(random->bounded(255)), int(random->bounded(255)), int(random->bounded(255)));
    const int ticks = int(Workstation::current().tickCount() % 255);
    fill(Shape1, QBrush(first, Qt::BDiagPattern));
    fill(Shape2, QBrush(QColor(ticks, 50, ticks), Qt::BDiagPattern));
}

// At 1024 by 768 the panel lands at (252, 84), from (1024 - 520) / 2 and (768 - 400) / 2 - 100,
// and Shape2 shows 13 pixels beyond its top and left edges. In windows lower than 626 the limit on
// top takes effect and keeps Shape2 from starting above 0.
void TFManu::placeControls()
{
    const int left = qMax(0, (width() - Panel1->width()) / 2);
    const int top = qMax(kShadowOffset, (height() - Panel1->height()) / 2 - 100);
    Panel1->move(left, top);
    Shape2->move(left - kShadowOffset, top - kShadowOffset);
    // bottom() is the last row inside the panel, hence the + 1 before the gap of 2: with top at 84
    // the link sits at 84 + 400 + 2 = 486.
    Label2->move(left, Panel1->geometry().bottom() + 1 + 2);
    Image2->setGeometry(0, height() - Image2->height(), width(), Image2->height());
}

void TFManu::RadioGroup1Click()
{
    recolourShapes();
    if (CM1->UserRole == 1)
        RadioGroup1->setToolTip(MenuRoles::studentHint(RadioGroup1->itemIndex()));
}

// The session's answer decides: Outdated ends the program, and anything else but Chosen leaves the
// menu open after the message. afterExam calls this too, so it works from the checked button
// alone.
void TFManu::BitBtn1Click()
{
    const QString entry = RadioGroup1->selectedItem();
    if (entry.isEmpty())
        return;
    const MenuSession::Result result = m_session.choose(entry);
    ShowMessageIfAny(result.message);
    if (result.step == MenuSession::Outdated)
        endProgram();
    if (result.step != MenuSession::Chosen)
        return;
    const MenuRoles::Function function = MenuRoles::function(entry);
    if (function == MenuRoles::Logout) {
        // Closing the menu restores the display and removes every temporary document of the
        // user, the logout ones among them; the login form then closes and the program ends.
        done(LoggedOut);
        endProgram();
    } else {
        openFunctionForm(function);
    }
}

// The wait cursor covers building the form, not its modal run. The result is a plain int whose
// meaning depends on the form that returned it, so each comparison also tests the function.
void TFManu::openFunctionForm(MenuRoles::Function function)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const std::unique_ptr<QDialog> form = createFunctionForm(function);
    QGuiApplication::restoreOverrideCursor();
    if (!form)
        return;
    const int result = ShowModal(*form);
    // A changed password has logged the user in again: this menu carries on as the new login's.
    if (function == MenuRoles::PasswordChange && result == QDialog::Accepted)
        showSessionUser();
    if (function == MenuRoles::ComputerTest)
        afterExam(result);
    if (function == MenuRoles::AnswerChecking && result == TFCheckExam::EndProgram) {
        done(LoggedOut);
        endProgram();
    }
}

// The result comes from the consent form but is read with TFQuestion's codes, so that form has to
// return those. ToChecking runs the checking form inside this call, and the exam's form object is
// destroyed only after that one has ended.
void TFManu::afterExam(int result)
{
    if (result == TFQuestion::EndProgram) {
        done(LoggedOut);
        endProgram();
    } else if (result == TFQuestion::ToChecking) {
        RadioGroup1->setItemIndex(
            int(RadioGroup1->items().indexOf(MenuRoles::entry(MenuRoles::AnswerChecking))));
        BitBtn1Click();
    }
}

void TFManu::showSessionUser()
{
    FormCreate();
    FormActivate();
}

// The flag goes first: restoring the display may activate the window, and event would then run
// FormActivate in an ending program.
void TFManu::endProgram()
{
    m_ending = true;
    m_session.restoreDisplay();
    QCoreApplication::exit(0);
}

// reject reaches the overridden done, so the user is logged out here too, but the login form stays
// open.
void TFManu::Label1Click()
{
    reject();
}

void TFManu::BitBtn2Click()
{
    QString id;
    do {
        id = InputBox(QStringLiteral("更改職號/學號"), QStringLiteral("請輸入欲更改之職號/學號"), QString());
        if (id.isEmpty())
            return;
    } while (Trim(id).isEmpty());
    const QString role = InputBox(QStringLiteral("更改身分"),
                                  QStringLiteral("請輸入欲更改之身分如: 1:學 2:教 3:國  4:職"), QString());
    if (role.isEmpty())
        return;
    const MenuSession::Result result = m_session.changeIdentity(id, role);
    ShowMessageIfAny(result.message);
    if (result.step != MenuSession::Changed)
        return;
    showSessionUser();
    // FormCreate has just set the button's visibility by the new role; showing it regardless lets
    // a user who has switched once switch again.
    BitBtn2->show();
}

void TFManu::Label2Click()
{
    // Failures of the shell are of no concern to the menu.
    if (m_link.mayOpen())
        Workstation::current().openWithShell(m_link.target());
}

// accept, reject and the window's close button all end in done, so one override catches them.
// FormClose runs before the base class hides the menu and lets ShowModal return.
void TFManu::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TFManu::FormClose()
{
    m_session.logOut();
}
