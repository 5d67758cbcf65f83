#pragma once

#include "forms/ActivatedDialog.h"
#include "PasswordChange.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Password change: the user's own, and a student's for the exam office; the work is
// PasswordChange's. Closes accepted when the user is logged in again with the new password.
class TFPw : public ActivatedDialog
{
    Q_OBJECT
public:
    explicit TFPw(QWidget *parent = nullptr);

    QLineEdit *MaskEdit1; // "舊密碼"
    QLineEdit *MaskEdit2; // "新密碼"
    QLineEdit *MaskEdit3; // "確認新密碼"
    QPushButton *BitBtn1; // "確 定"
    QPushButton *BitBtn2; // "離   開"
    QPushButton *BitBtn3; // "學生新密碼"

    void FormActivate() override;
    // Checks the old password, stores the new one and logs the user in again with it.
    void BitBtn1Click();
    void BitBtn2Click();
    // Sets a student's initial password, or adds the student.
    void BitBtn3Click();

private:
    void clearNewPassword();

    PasswordChange m_change;
};
