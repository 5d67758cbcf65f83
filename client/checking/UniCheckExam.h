#pragma once

#include "PaperRows.h"
#include "ScoreTotals.h"
#include "StudentReview.h"
#include "TeacherGrading.h"

#include <QDialog>

class PaperTextBox;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

// "試題核對頁面": a student's five-minute review of the paper he handed in, or a teacher's grading
// of his exams with the score operations. What each handler does lives in the use cases it holds.
class TFCheckExam : public QDialog
{
    Q_OBJECT
public:
    // The review's time is over: the program ends.
    static constexpr int EndProgram = 100;

    explicit TFCheckExam(QWidget *parent = nullptr);

    // Student header
    QFrame *PanelStudent;
    QComboBox *ComboBox2; // "學年度"
    QComboBox *ComboBox3; // "學期"
    QComboBox *ComboBox4; // "學號"
    QPushButton *Button1; // "查詢"
    QComboBox *ComboBox1; // "考試科目"
    QLabel *LabelCountdown;
    // Teacher header
    QFrame *PanelTeacher;
    QComboBox *ComboBox5;  // "學年"
    QComboBox *ComboBox6;  // "學期"
    QPushButton *Button5;  // "查詢"
    QComboBox *ComboBox8;  // "考試科目"
    QComboBox *ComboBox7;  // "學號(姓名)"
    QLabel *LabelProgress; // "批閱進度: "
    QPushButton *Button13; // "⇩選擇題下一位"
    QPushButton *Button14; // "⇧選擇題上一位"
    QPushButton *Button15; // "組題試題批閱"
    QPushButton *Button16; // "結束組題批閱"
    // Preliminary scores
    QFrame *PanelScores;
    QLineEdit *EditChoice;
    QLineEdit *EditFill;
    QLineEdit *EditEssay;
    QLineEdit *EditTotal; // "合計"
    QPushButton *Button6; // "選擇題"
    QPushButton *Button3; // "填充題"
    QPushButton *Button4; // "問答題"
    QPushButton *Button8; // "*成績輸出"
    QMenu *PopupMenu2;
    QAction *N1; // "紙筆考試答案查詢"
    QAction *N2; // "手工輸入成績"
    // Choice view
    QFrame *PanelChoice;
    QTableWidget *DBGrid1;
    QPushButton *NavFirst, *NavPrior, *NavNext, *NavLast;
    QLabel *LabelPosition;
    PaperTextBox *Memo1;
    QMenu *PopupMenu1;
    QAction *N3; // "不能Copy試題"
    // Fill-in view
    QFrame *PanelFill;
    QListWidget *ListBox1; // the student's lines
    QListWidget *ListBox2; // the key lines
    QListWidget *ListBox3; // the marks
    QListWidget *ListBox4; // the points
    PaperTextBox *Memo2;   // the question
    QLineEdit *Edit1;      // "核分"
    QPushButton *Button7;  // "修 正"
    QPushButton *Button12; // "分數上傳"
    QPushButton *Button17; // "⇩下一位"
    QPushButton *Button18; // "⇧上一位"
    // Essay view
    QFrame *PanelEssay;
    PaperTextBox *MemoQuestion; // AnsQuiz
    QLineEdit *EditIdseq;
    QLineEdit *EditAnsScore;
    QLineEdit *EditQScore;
    QPushButton *Button9;       // "<<上一題"
    QPushButton *Button10;      // "下一題>>"
    QPushButton *Button11;      // "給分更新"
    QPushButton *Button19;      // "⇩下一位"
    QPushButton *Button20;      // "⇧上一位"
    QPlainTextEdit *MemoAnswer; // QAns
    QLabel *LabelEssayPosition;
    QLabel *LabelEssayScores;
    // Teacher bottom bar
    QFrame *PanelBottom;
    QPushButton *Button21; // "選擇題一律給分"
    QPushButton *Button22; // "選擇答案不唯一更新"
    QPushButton *Button23; // "選擇答案唯一更新"
    QPushButton *Button24; // "選擇答案更新後重計分"
    QPushButton *Button25; // "分數整併合計"
    // Key change panel
    QFrame *PanelKey;
    QLineEdit *EditKeyItem, *EditKeyOld, *EditKeyNew;
    QPushButton *Button26; // "確 定"
    QPushButton *Button27; // "關  閉"
    // Paper-answer lookup
    QFrame *PanelPaperKeys;
    QPlainTextEdit *MemoKeys;
    QPushButton *Button28; // "關   閉"
    // Score report
    QFrame *PanelReport;
    QPlainTextEdit *MemoReport;
    QTableWidget *StringGrid1;
    QMenu *PopupMenu3;
    QAction *N4;           // "存成CSV檔"
    QPushButton *Button29; // "關    閉"
    QFrame *PanelCover;
    QPushButton *Button2; // "離開"
    QTimer *Timer1;

    void FormCreate();
    void FormActivate();
    void Timer1Timer();
    // Student
    void Button1Click();
    void ComboBox1Change();
    // Teacher
    void Button5Click();
    void ComboBox8Change();
    void ComboBox7Change();
    void Button6Click();
    void Button3Click();
    void Button4Click();
    void DBGrid1RowChange();
    void FillListClick(QListWidget *list, int row);
    void Memo2MouseUp();
    void Button7Click();
    void AllTopicScoreChk();
    void Button9Click();
    void Button10Click();
    void EditQScoreKeyUp();
    void Button11Click();
    void MoveStudent(int direction, const QList<char> &views);
    void Button15Click();
    void Button16Click();
    void Progress();
    void N1Click();
    void N2Click();
    void Memo1DblClick();
    void MemoQuestionDblClick();
    // Score operations
    void Button23Click();
    void Button26Click();
    void Button22Click();
    void Button21Click();
    void Button24Click();
    void Button25Click();
    void Button8Click();
    void N4Click();
    void Button29Click();
    void Button2Click();

    // Where the score report's CSV file goes: the save dialog unless replaced.
    std::function<QString()> chooseCsvFile;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    bool isStudent() const;
    const CheckedExam *selectedExam() const;
    const StudentId *selectedStudent() const;
    PaperKey selectedPaper() const;
    // The choice row of the grid's current row, by its place in m_choiceRows; -1 for none.
    int choiceRow() const;
    int chosenYear() const;
    int chosenSemester() const;
    void setViews(char view);
    void setScoreEdits(double choice, double fill, double essay);
    void updateTotal();
    void showChoiceRows(const QVector<PaperRows::ChoiceRow> &rows);
    void showEssayItem();
    void setViewButtons(const CheckedExam *exam);
    void showTeacherExams(const QVector<CheckedExam> &exams);
    void showPicture(const QString &selected);
    void reselect();

    StudentReview m_review;
    TeacherGrading m_grading;
    ScoreTotals m_totals;
    PaperRows m_rows;
    QVector<CheckedExam> m_exams;  // ExamidList with FillList, AnsList, ChoiceList
    QVector<StudentId> m_students; // UserIdList
    QVector<PaperRows::ChoiceRow> m_choiceRows;
    PaperRows::FillView m_fill;
    PaperRows::EssayView m_essay;
    int m_essayRow = 0;
    ScoreReport::Report m_report;
    QString m_baseCaption;
    char m_view = 'C'; // ChoiceFlag, FillFlag, AnsFlag
    double CScore = 0, FScore = 0, AScore = 0;
    quint16 MySec = 1;
    bool m_activated = false;
    bool m_loading = false;
};
