#pragma once

#include "ExamOfficeDesk.h"
#include "Login.h"
#include "LoginClock.h"

#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;

// The login form, the program's main form: logs users in, resets a forgotten password by mail,
// and behind the proctor password lets the exam office delete an entry record or grant extra time.
// Closing it ends the program. What each handler does lives in Login, PasswordReset and
// ExamOfficeDesk; the form reads its boxes, shows what they answer and opens the next form.
class TFEnter : public QWidget
{
    Q_OBJECT
public:
    // Times the activation steps are tried before the form gives up with a message.
    static constexpr int ActivationAttempts = 3;

    explicit TFEnter(QWidget *parent = nullptr);
    ~TFEnter() override;

    QLabel *Image1;
    // Login panel
    QFrame *Panel1;
    QLineEdit *Edit1;        // "學/職號: "
    QLineEdit *MEdit1;       // "密碼: "
    QPushButton *BitBtn1;    // "登入"
    QPushButton *LinkForget; // "忘記密碼"
    QPushButton *LinkQuit;   // "離   開"
    QPushButton *LinkOffice; // "試務專用*", its right-click menu is PopupMenu1
    QMenu *PopupMenu1;
    QAction *MenuDeleteLog; // "刪除登入紀錄"
    QAction *MenuDelay;     // "延長考試時間"
    QLineEdit *EditClock;   // the server's clock
    QLabel *LabelIP;        // the workstation's address
    QListWidget *ListBox1;  // the departments, never shown
    QTimer *Timer1;
    // Login-record deletion panel
    QFrame *PanelDeleteLog;
    QLineEdit *EditDelExamid;
    QLineEdit *EditDelUserid;
    QLineEdit *MEditDelCode;
    QPushButton *BitBtn2;     // "刪除登入紀錄"
    QPushButton *LinkDelQuit; // "離   開"
    // Time extension panel
    QFrame *PanelDelay;
    QLineEdit *EditDelayExamid;
    QLineEdit *EditDelayUserid;
    QLineEdit *MEditDelayCode;
    QLineEdit *EditDelayMinutes;
    QPushButton *BitBtn3;       // "確       認"
    QPushButton *LinkDelayQuit; // "離   開"

    LoginClock Clock;
    int failedLogins() const { return m_login.failedLogins(); }

    void FormCreate();
    // The activation steps, tried ActivationAttempts times; false when every attempt failed.
    bool FormActivate();
    void Timer1Timer();
    // Login: runs as if "登入" was pressed with the boxes' texts.
    void BitBtn1Click();
    void LinkQuitClick();
    // Password reset
    void LinkForgetClick();
    // The exam office's panels, each behind the proctor password.
    void MenuDeleteLogClick();
    void MenuDelayClick();
    void BitBtn2Click();
    void BitBtn3Click();
    // Either panel's "離   開": back to the login panel.
    void LinkPanelQuitClick();

protected:
    bool event(QEvent *event) override;
    // Every way the form closes restores the display and ends the program.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLoginPanel();
    void buildDeleteLogPanel();
    void buildDelayPanel();
    bool activateOnce();
    void openMenu();
    void centrePanels();
    void showPanel(QFrame *panel);
    void unlockPanel(QFrame *panel, QLineEdit *firstBox);
    bool askProctorPassword();
    void clearLoginBoxes();

    Login m_login;
    ExamOfficeDesk m_desk;
    bool m_activating = false;
    bool m_activationQueued = false;
};

extern TFEnter *FEnter;
