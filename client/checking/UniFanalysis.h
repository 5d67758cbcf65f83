#pragma once

#include "ExamAnalysis.h"

#include <functional>
#include <QDialog>

class AnalysisChartView;
class PaperTextBox;
class QAction;
class QFrame;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

// "試題分析頁面": a teacher's analysis of his exams' choice items and stored scores, with the
// item statistics panel. What each handler does lives in ExamAnalysis.
class TFAnalysis : public QDialog
{
    Q_OBJECT
public:
    explicit TFAnalysis(QWidget *parent = nullptr);

    QTableWidget *DBGrid1; // the teacher's exams
    QPushButton *Button1;  // "答對率分析*"
    QMenu *PopupMenu1;
    QAction *N1;          // "答題時間檢視"
    QAction *N2;          // "每位學生答題時間"
    QPushButton *Button2; // "答對率排序"
    QPushButton *Button3; // "成績分布*"
    QMenu *PopupMenu2;
    QAction *N3;          // "總分查詢"
    QPushButton *Button4; // "成績排序"
    QPushButton *Button6; // "進階試題分析"
    QPushButton *Button5; // "離 開"
    AnalysisChartView *Chart1;
    PaperTextBox *Memo1; // the report
    // Item panel
    QFrame *PanelItem;
    PaperTextBox *Memo2;
    QPushButton *Button7; // "關        閉"
    // Per-student panel
    QFrame *PanelStudent;
    QListWidget *ListBox1;
    QPushButton *Button8;  // "查詢"
    QPushButton *Button9;  // "分析資料"
    QPushButton *Button10; // "關  閉"
    PaperTextBox *Memo3;   // the student report
    PaperTextBox *Memo4;   // the item box
    // Item statistics panel
    QFrame *PanelAdvanced;
    PaperTextBox *Memo5;
    AnalysisChartView *Chart2;
    QPushButton *Button11; // "存成CSV檔"
    QPushButton *Button12; // "圖表存成PNG"
    QPushButton *Button13; // "關  閉"

    void FormActivate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button6Click();
    void N1Click();
    void N2Click();
    void N3Click();
    void Memo1DblClick();
    void ListBox1Click();
    void Button9Click();
    void Memo3DblClick();
    void Memo4DblClick();
    void Memo2DblClick();
    void Button11Click();
    void Button12Click();

    // Where the files go: the save dialog unless replaced.
    std::function<QString(const QString &filter, const QString &suffix)> chooseSaveFile;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The exam of the grid's current row, by its place in the listing; -1 for none.
    int currentExamIndex() const;
    const ExamAnalysis::Exam *currentExam() const;
    void listExams(int row);
    void gridRowChanged();
    void showDistribution(ScoreDistribution::Kind kind);
    void showItemIn(PaperTextBox *box, const QString &selection);
    void showStudent(const QString &userid);

    ExamAnalysis m_analysis;
    QVector<ExamAnalysis::Exam> m_exams;
    bool m_showFlag = false;
    bool m_anaTflag = false;
    bool m_listing = false;
    ItemStatistics::Result m_statistics;
};
