#pragma once

#include "ExamMonitor.h"
#include "ExamOfficeDesk.h"

#include <QDialog>

class MonitorFilter;
class MonitorGridModel;
class MonitorRefresh;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

// The exam office's live view of an exam of today: one row per candidate, refreshed every ten
// seconds off the interface thread; from a selected row the login form's extension and
// entry-record deletion, behind the same proctor password.
class TFExamMonitor : public QDialog
{
    Q_OBJECT
public:
    // examid: the exam to show first (the settings form's selected one); 0 for the first of today.
    explicit TFExamMonitor(int examid = 0, QWidget *parent = nullptr);
    ~TFExamMonitor() override;

    QComboBox *ComboBox1; // the exams of today
    QLineEdit *Edit1;     // the filter
    QPushButton *BitBtn1; // "重新整理"
    QLabel *Label1;       // the counts, or why the last refresh failed
    QTableView *DBGrid1;
    QPushButton *BitBtn2; // "延長考試時間"
    QPushButton *BitBtn3; // "允許重新登入"
    QPushButton *BitBtn4; // "離 開"
    QFrame *PanelDelay;
    QLineEdit *EditDelayExamid, *EditDelayUserid, *MEditDelayCode, *EditDelayMinutes;
    QPushButton *BitBtn5; // "確       認"
    QPushButton *BitBtn6; // "離   開"
    QFrame *PanelDeleteLog;
    QLineEdit *EditDelExamid, *EditDelUserid, *MEditDelCode;
    QPushButton *BitBtn7; // "刪除登入紀錄"
    QPushButton *BitBtn8; // "離   開"
    QTimer *Timer1;       // every 10 s

    void FormActivate();
    void ComboBox1Change();
    void Edit1Change();
    // Starts a refresh unless one is still reading.
    void Timer1Timer();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn5Click();
    void BitBtn7Click();
    void PanelQuitClick();

    int examid() const { return m_examid; }
    MonitorGridModel *gridModel() const { return m_grid; }
    MonitorRefresh *refresh() const { return m_refresh; }
    // The grid's rows in the order and filter shown.
    QStringList shownIds() const;

private:
    void refreshed(const ExamMonitor::Reading &reading);
    void showCaption();
    QString selectedUserid() const;
    void selectUserid(const QString &userid);
    void openPanel(QFrame *panel, QLineEdit *examBox, QLineEdit *userBox, QLineEdit *codeBox);

    int m_examid = 0;
    ExamMonitor::Exam m_exam;
    ExamMonitor::Counts m_counts;
    ExamOfficeDesk m_desk;
    MonitorGridModel *m_grid;
    MonitorFilter *m_filter;
    MonitorRefresh *m_refresh;
};
