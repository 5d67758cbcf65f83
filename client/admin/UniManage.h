#pragma once

#include "Attendance.h"
#include "ManageRoles.h"

#include <functional>
#include <QDialog>

class ExamGridModel;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTableView;
class QTimeEdit;
class QToolButton;

// The exam settings form: the exams of the user's role in a grid, their times, listings,
// attendance, answer keys and question-bank codes. What its handlers do lives in the use cases
// beside it.
class TFManage : public QDialog
{
    Q_OBJECT
public:
    explicit TFManage(QWidget *parent = nullptr);
    ~TFManage() override;

    QTableView *DBGrid1;
    QWidget *DBNavigator1;
    QToolButton *NavFirst, *NavPrior, *NavNext, *NavLast, *NavDelete, *NavEdit, *NavPost, *NavApply;
    QLabel *Label1;             // the position
    QComboBox *ComboBox1;       // "排序"
    QDateEdit *DateTimePicker3; // staff: the exams of a day
    QPushButton *BitBtn12;      // "近期考試資料"
    QPushButton *BitBtn13;      // "列印考試資料"
    QPushButton *BitBtn14;      // "考場監看": the selected exam of today, live
    QWidget *Panel1;            // the bottom buttons
    QPushButton *BitBtn1;       // "檢視選擇題"
    QPushButton *BitBtn2;       // "檢視填充題"
    QPushButton *BitBtn3;       // "檢視問答題"
    QPushButton *BitBtn4;       // "檢視圖形庫"
    QPushButton *BitBtn5;       // "製作試卷(Word)*"
    QPushButton *BitBtn6;       // "考生應試"
    QMenu *PopupMenu1;
    QAction *N1; // "檢視答案"
    QAction *N2; // "試卷版本"
    QDateEdit *DateTimePicker1;
    QTimeEdit *DateTimePicker2;
    QPushButton *BitBtn7; // "修改考試時間"
    QLabel *Label2;       // "試務解碼"
    QLineEdit *Edit1;
    QPushButton *BitBtn8; // "題庫碼"
    QFrame *Panel2;       // listings
    QPlainTextEdit *Memo1;
    QPushButton *BitBtn9; // "關   閉"
    QFrame *Panel3;       // the question-bank code
    QLabel *Label3;
    QPushButton *BitBtn10; // "關   閉"
    QPushButton *BitBtn11; // "離 開"

    // How "列印考試資料" asks for a printer; the print dialog unless replaced.
    std::function<bool(QPrinter &)> choosePrinter;

    void FormActivate();
    void DataSource1DataChange();
    void ComboBox1Change();
    void DateTimePicker3Change();
    void BitBtn12Click();
    void BitBtn13Click();
    void BitBtn14Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn6Click();
    void BitBtn5Click();
    void N1Click();
    void N2Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void BitBtn10Click();
    void BitBtn11Click();
    void Memo1DblClick();
    void NavDeleteClick();
    void NavApplyClick();

    ExamGridModel *gridModel() const { return m_grid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showRole(const ManageRoles::Permissions &permissions, bool bankCodes);
    void showPanel(const QStringList &lines, const QSize &size, int top);
    void placePanels();

    ExamGridModel *m_grid;
    int m_panelTop = 150;
    bool m_monitoring = false;
};
