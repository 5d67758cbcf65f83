#pragma once

#include "Consent.h"
#include "ExamListing.h"
#include "ExamStart.h"
#include "PaperLoad.h"
#include "PaperSelection.h"
#include "ReEntry.h"
#include "StartCountdown.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// Exam selection, consent and start: the papers open for the user now, the checks before a
// candidate may take one, the rules, the entry record, the paper's pictures, the countdown, and
// the exam office's re-entry of an interrupted candidate. Opens the exam session; once that
// closes, the menu carries on. What each handler does lives in the use cases it holds.
class TFConsent : public QDialog
{
    Q_OBJECT
public:
    explicit TFConsent(QWidget *parent = nullptr);
    ~TFConsent() override;

    // Selection panel, covered until the papers are listed
    QFrame *PanelSelect;
    QComboBox *ComboBox1; // "試卷編號"
    QPushButton *BitBtn1; // "確定"
    QPushButton *BitBtn2; // "離  開"
    QFrame *PanelCover;
    QPushButton *Button1;      // "選擇我的考試卷"
    QPushButton *LinkPractice; // "電腦測驗學生練習專用"
    // Exam panel
    QFrame *PanelExam;
    QComboBox *ComboBox2;       // "學年:"
    QComboBox *ComboBox3;       // "學期:"
    QComboBox *ComboBox4;       // "科目: "
    QComboBox *ComboBox5;       // "類型: "
    QComboBox *ComboBox6;       // "考生系所:"
    QPushButton *BitBtn3;       // "確  定"
    QPushButton *BitBtn4;       // "離  開"
    QProgressBar *ProgressBar3; // the paper load
    QLabel *LabelDrive;
    QPlainTextEdit *Memo1; // "輸入法測試繕打區"
    // The rules
    QListWidget *ListBox1;
    // Consent panel
    QFrame *PanelConsent;
    QLabel *LabelUserID;
    QLabel *LabelUserName;
    QPushButton *BitBtn5;       // "我已閱讀上述須知必同意遵守"
    QProgressBar *ProgressBar1; // the download
    QPushButton *BitBtn6;       // "開始考試時間倒數"
    QProgressBar *ProgressBar2; // the countdown
    QLineEdit *EditStatus;
    // Re-entry panel
    QFrame *PanelReEntry;
    QLineEdit *EditReExamid;  // "試卷編號"
    QLineEdit *MEditReCode;   // "試務解碼"
    QLineEdit *EditReMinutes; // "延長時間"
    QPushButton *BitBtn7;     // "確   定"
    QPushButton *BitBtn8;     // "離   開"
    // "試務處理", on the form and on the small picture at its foot
    QLabel *Image1;
    QMenu *PopupMenu1;
    QAction *N1;
    QTimer *Timer1; // the paper load
    QTimer *Timer2; // the countdown
    QTimer *Timer3; // the workstation's clock

    // The rehearsal exam was chosen.
    bool TestFlag = false;
    // The exam ids of ComboBox1's entries, in the same order.
    QStringList CourseList;

    void FormCreate();
    void Button1Click();
    void LinkPracticeClick();
    void BitBtn1Click();
    // "離  開" of either panel: back to the menu.
    void BitBtn2Click();
    void BitBtn3Click();
    void Timer1Timer();
    void Timer3Timer();
    void BitBtn5Click();
    void Timer2Timer();
    void BitBtn6Click();
    void N1Click();
    void BitBtn7Click();
    void BitBtn8Click();

    // Every way the form closes stops its timers and leaves the stay-on-top style.
    void done(int result) override;

private:
    void buildSelectionPanel();
    void buildExamPanel();
    void buildConsentPanel();
    void buildReEntryPanel();
    QString caption() const;
    void selectPaper();
    bool askProctorPassword();
    bool askStaffCode();
    void restoreConsentButton();
    void openSession();

    ExamListing m_listing;
    PaperSelection m_selection;
    PaperLoad m_load;
    Consent m_consent;
    ExamStart m_start;
    ReEntry m_reEntry;
    StartCountdown m_countdown;
    int m_loadTicks = 0;
};
