#include "UniPw.h"

#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "NewPasswordCheck.h"
#include "PasswordSubstitution.h"
#include "text/Trim.h"
#include "UniEnter.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

const QSize kClientSize(486, 395);
const QColor kSkyBlue(0xa6, 0xca, 0xf0);
const QString kPreset = QStringLiteral("******");
const QString kStudentType = QStringLiteral("1");
constexpr int kInitialPasswordLength = 6;

QLineEdit *maskedEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // A longer password would be cut where it is stored and no longer match at the next login.
    edit->setMaxLength(
        CM1->CDSExamUser->fieldDef(CM1->CDSExamUser->fieldIndex(QStringLiteral("userpwd"))).width);
    return edit;
}

// Student ids are digits, and no more than the user table holds.
bool isStudentId(const QString &id)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const int width =
        CM1->CDSExamUser->fieldDef(CM1->CDSExamUser->fieldIndex(QStringLiteral("userid"))).width;
    return digits.match(id).hasMatch() && id.size() <= width;
}

bool applyUserChanges()
{
    ClientDataSet &users = *CM1->CDSExamUser;
    if (users.post() && users.applyUpdates(0) == 0)
        return true;
    ShowMessage(QStringLiteral("資料無法寫入伺服器: %1").arg(users.lastError()));
    users.cancelUpdates();
    return false;
}

} // namespace

TFPw::TFPw(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      MaskEdit1(maskedEdit(QStringLiteral("MaskEdit1"), this)),
      MaskEdit2(maskedEdit(QStringLiteral("MaskEdit2"), this)),
      MaskEdit3(maskedEdit(QStringLiteral("MaskEdit3"), this)),
      BitBtn1(new QPushButton(QStringLiteral("確 定"), this)),
      BitBtn2(new QPushButton(QStringLiteral("離   開"), this)),
      BitBtn3(new QPushButton(QStringLiteral("學生新密碼"), this))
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
    BitBtn3->setVisible(CM1->UserRole == 4 || CM1->UserRole == 5);

    auto *boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("舊密碼"), MaskEdit1);
    boxes->addRow(QStringLiteral("新密碼"), MaskEdit2);
    boxes->addRow(QStringLiteral("確認新密碼"), MaskEdit3);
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

    if (const QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());
}

void TFPw::showEvent(QShowEvent *event)
{
    m_activated = false;
    QDialog::showEvent(event);
}

bool TFPw::event(QEvent *event)
{
    // Once per showing: the reminder would come back with every box that hands the focus back.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        FormActivate();
    }
    return QDialog::event(event);
}

void TFPw::FormActivate()
{
    setWindowTitle(QStringLiteral("密碼更改頁面 |  使用者: ") + CM1->UserName + QStringLiteral(" | ") +
                   QStringLiteral(" 學/職號: ") + CM1->UserID);
    if (CM1->UserPw.size() < 8)
        ShowMessage(QStringLiteral("請立即更改密碼為長度 8 以上之新密碼!"));
}

void TFPw::clearNewPassword()
{
    MaskEdit2->clear();
    MaskEdit3->clear();
}

void TFPw::BitBtn1Click()
{
    switch (NewPasswordCheck::check(MaskEdit1->text(), MaskEdit2->text(), MaskEdit3->text())) {
    case NewPasswordCheck::Incomplete:
        return;
    case NewPasswordCheck::TooShort:
        ShowMessage(QStringLiteral("新密碼長度不足!!"));
        clearNewPassword();
        return;
    case NewPasswordCheck::Mismatch:
        ShowMessage(QStringLiteral("新密碼不一致!"));
        clearNewPassword();
        return;
    case NewPasswordCheck::TooManySymbols:
        ShowMessage(QStringLiteral("密碼僅能含數字及英文字母!"));
        return;
    case NewPasswordCheck::Accepted:
        break;
    }
    const QString oldPassword = PasswordSubstitution::apply(Trim(MaskEdit1->text()));
    const QString newPassword = PasswordSubstitution::substituteDigits(Trim(MaskEdit2->text()));

    ClientDataSet &users = *CM1->CDSExamUser;
    users.close();
    users.clearParams();
    users.setCommandText(QStringLiteral("Select * from ExamUser where (Userid = :Q1) and (UserPwd = :Q2)"));
    users.setParam(QStringLiteral("Q1"), CM1->UserID);
    users.setParam(QStringLiteral("Q2"), oldPassword);
    if (!users.open()) {
        ShowMessage(QStringLiteral("資料無法從伺服器讀取: %1").arg(users.lastError()));
        return;
    }
    if (users.recordCount() != 1) {
        ShowMessage(QStringLiteral("資料錯誤!"));
        return;
    }
    users.edit();
    users.setValue(QStringLiteral("userpwd"), newPassword);
    if (!applyUserChanges())
        return;
    ShowMessage(QStringLiteral("密碼更新成功!"));
    CM1->UserPw = newPassword;
    accept();
    // The stored form has no digits left, so the login takes it as it is.
    if (FEnter) {
        FEnter->Edit1->setText(CM1->UserID);
        FEnter->MEdit1->setText(CM1->UserPw);
        FEnter->BitBtn1Click();
    }
}

void TFPw::BitBtn2Click()
{
    reject();
}

void TFPw::BitBtn3Click()
{
    const QString id = InputBox(QStringLiteral("告訴我學號"), QStringLiteral("請輸入學號"), kPreset);
    if (id == kPreset)
        return;
    QString password = kPreset;
    if (!InputQuery(QStringLiteral("告訴我新密碼"), QStringLiteral("請輸入新密碼"), password, true) ||
        password == kPreset)
        return;
    const QString studentId = Trim(id);
    if (!isStudentId(studentId)) {
        ShowMessage(QStringLiteral("學號有誤!"));
        return;
    }
    // Stored as typed, as initial passwords are: the student must change it at the next login.
    const QString initialPassword = Trim(password);
    if (initialPassword.size() != kInitialPasswordLength) {
        ShowMessage(QStringLiteral("新密碼長度不等於 6 ，請重新設定!"));
        return;
    }
    storeStudentPassword(studentId, initialPassword);
}

void TFPw::storeStudentPassword(const QString &studentId, const QString &password)
{
    ClientDataSet &users = *CM1->CDSExamUser;
    users.close();
    users.clearParams();
    users.setCommandText(QStringLiteral("Select * from ExamUser where (Userid = :Q1)"));
    users.setParam(QStringLiteral("Q1"), studentId);
    if (!users.open()) {
        ShowMessage(QStringLiteral("資料無法從伺服器讀取: %1").arg(users.lastError()));
        return;
    }
    const int found = users.recordCount();
    if (found == 0) {
        if (MessageDlg(QStringLiteral("學號 ") + studentId + QStringLiteral(" 系統找不到資料，要繼續嗎?")) !=
            Dialogs::Yes)
            return;
        users.insert();
        users.setValue(QStringLiteral("userid"), studentId);
        users.setValue(QStringLiteral("userpwd"), password);
        users.setValue(QStringLiteral("usertype"), kStudentType);
        if (applyUserChanges())
            ShowMessage(QStringLiteral("學號及新密碼已新增!"));
        return;
    }
    if (found > 1) {
        ShowMessage(
            QStringLiteral("學號 %1 找到 %2 筆資料，請通知澄嵐大電算中心更正!").arg(studentId).arg(found));
        return;
    }
    // Teachers' and staff passwords are theirs to change, not the exam office's.
    if (Trim(users.text(QStringLiteral("usertype"))) != kStudentType) {
        ShowMessage(QStringLiteral("學號 ") + studentId + QStringLiteral(" 不是學生帳號，無法更改密碼!"));
        return;
    }
    if (MessageDlg(QStringLiteral("找到 1 筆學號: ") + studentId + QStringLiteral("，要更改密碼嗎?")) !=
        Dialogs::Yes)
        return;
    users.edit();
    users.setValue(QStringLiteral("userpwd"), password);
    if (applyUserChanges())
        ShowMessage(QStringLiteral("新密碼已更新!"));
}
