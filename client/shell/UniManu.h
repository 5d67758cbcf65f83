#pragma once

#include "ExamtechLink.h"
#include "MenuSession.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class RadioGroup;

// The main menu: the functions of the user's role, the version check, the track rows, logout.
// What its handlers do lives in MenuSession. It closes with LoggedOut when the user chose
// "登出", which ends the program; with Rejected when the user went back to the login form.
class TFManu : public QDialog
{
    Q_OBJECT
public:
    static constexpr int LoggedOut = 2;

    explicit TFManu(QWidget *parent = nullptr);
    ~TFManu() override;

    QFrame *Panel1;
    RadioGroup *RadioGroup1; // "選單"
    QPushButton *BitBtn1;    // "確 定"
    QLabel *Label1;          // "回登入頁"
    QPushButton *BitBtn2;    // "變更身份"
    QLabel *Image1;
    QFrame *Shape1;
    QFrame *Shape2;
    QLabel *Label2; // the link of "Examtech.txt"
    QLabel *Image2;

    // The entries and the selection of the user's role.
    void FormCreate();
    // Link, colours, display mode, caption; also each time the menu comes back to the front.
    void FormActivate();
    void RadioGroup1Click();
    // Checks the version, records the choice and opens the chosen function.
    void BitBtn1Click();
    // Back to the login form.
    void Label1Click();
    // Administrators act as another user.
    void BitBtn2Click();
    void Label2Click();
    // Logout: display, track row, temporary documents.
    void FormClose();

    ExamtechLink link() const { return m_link; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Every way the menu closes ends here.
    void done(int result) override;

private:
    void recolourShapes();
    void placeControls();
    void openFunctionForm(MenuRoles::Function function);
    // A handed-in paper ends the program, or goes on to the checking of its answers.
    void afterExam(int result);
    // The entries and caption of the user the session holds now.
    void showSessionUser();
    // The display as it was at start-up, and the event loop ends.
    void endProgram();

    MenuSession m_session;
    ExamtechLink m_link;
    bool m_ending = false;
};

extern TFManu *FManu;
