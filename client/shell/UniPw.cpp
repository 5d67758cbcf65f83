/*
 * Collects the password entries, hands them to m_change and turns the step it returns into what
 * the form does next. The user's own change takes one call, whose step keeps the form open, closes
 * it accepted or closes it rejected. A student's password takes two: a lookup and, after a yes to
 * the question that returns, the storing. m_change gets the current use-case context at
 * construction, so that must be in place before the form is created.
 */
#include "UniPw.h"

#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "forms/AccessibleNames.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

const QSize kClientSize(486, 395);
const QColor kSkyBlue(0xa6, 0xca, 0xf0);
const QString kPreset = QStringLiteral("******");

QLineEdit *maskedEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, which replaces the style's own masking character.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // A longer password would be cut where it is stored and no longer match at the next login.
    edit->setMaxLength(
        CM1->CDSExamUser->fieldDef(CM1->CDSExamUser->fieldIndex(QStringLiteral("userpwd"))).width);
    return edit;
}

} // namespace

// CM1 and its CDSExamUser must exist by now: the three boxes read the width of userpwd while the
// members are initialised.
TFPw::TFPw(QWidget *parent)
    : ActivatedDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      MaskEdit1(maskedEdit(QStringLiteral("MaskEdit1"), this)),
      MaskEdit2(maskedEdit(QStringLiteral("MaskEdit2"), this)),
      MaskEdit3(maskedEdit(QStringLiteral("MaskEdit3"), this)),
      BitBtn1(new QPushButton(QStringLiteral("確 定"), this)),
      BitBtn2(new QPushButton(QStringLiteral("離   開"), this)),
      BitBtn3(new QPushButton(QStringLiteral("學生新密碼"), this)), m_change(UseCaseContext::current())
{
    setObjectName(QStringLiteral("FPw"));
    setFixedSize(kClientSize);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kSkyBlue);
    setPalette(palette);

    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TFPw::BitBtn1Click);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn2, &QPushButton::clicked, this, &TFPw::BitBtn2Click);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    connect(BitBtn3, &QPushButton::clicked, this, &TFPw::BitBtn3Click);
    BitBtn3->setVisible(m_change.mayChangeStudentPasswords());
    AccessibleNames::nameButtonsByCaption(this);

    auto *boxes = new QFormLayout;
    for (const auto &[caption, box] :
         {std::pair{QStringLiteral("舊密碼"), MaskEdit1}, std::pair{QStringLiteral("新密碼"), MaskEdit2},
          std::pair{QStringLiteral("確認新密碼"), MaskEdit3}})
        boxes->addRow(AccessibleNames::captionFor(caption, box), box);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 64, 48, 48);
    layout->addLayout(boxes);
    layout->addStretch();
    layout->addLayout(buttons);

    // Uses the fixed size set above: on a 1920 x 1080 screen at the origin, (959, 539) less (242,
    // 197) puts the form at (717, 342).
    if (const QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());
}

void TFPw::FormActivate()
{
    setWindowTitle(m_change.caption());
    ShowMessageIfAny(m_change.reminder());
}

// The old password stays, so after such a refusal only the new one has to be typed again.
void TFPw::clearNewPassword()
{
    MaskEdit2->clear();
    MaskEdit3->clear();
}

void TFPw::BitBtn1Click()
{
    const PasswordChange::Result result =
        m_change.change(MaskEdit1->text(), MaskEdit2->text(), MaskEdit3->text());
    ShowMessageIfAny(result.message);
    // LoggedIn and Changed both close the form, but the caller gets accepted only for LoggedIn.
    // Steps not named here leave it open with the entries kept.
    switch (result.step) {
    case PasswordChange::RefusedCleared:
        clearNewPassword();
        break;
    case PasswordChange::LoggedIn:
        accept();
        break;
    case PasswordChange::Changed:
        reject();
        break;
    default:
        break;
    }
}

void TFPw::BitBtn2Click()
{
    reject();
}

// The preset doubles as the mark for "nothing entered": an id or password still equal to it ends
// the sequence before m_change is asked.
void TFPw::BitBtn3Click()
{
    const QString id = InputBox(QStringLiteral("告訴我學號"), QStringLiteral("請輸入學號"), kPreset);
    if (id == kPreset)
        return;
    QString password = kPreset;
    if (!InputQuery(QStringLiteral("告訴我新密碼"), QStringLiteral("請輸入新密碼"), password, true) ||
        password == kPreset)
        return;
    // storeStudentPassword() takes no arguments and works from what this call leaves in m_change,
    // so it may follow only a Confirm result.
    const PasswordChange::Result found = m_change.findStudent(id, password);
    if (found.step != PasswordChange::Confirm) {
        ShowMessageIfAny(found.message);
        return;
    }
    if (MessageDlg(found.message) == Dialogs::Yes)
        ShowMessageIfAny(m_change.storeStudentPassword().message);
}
