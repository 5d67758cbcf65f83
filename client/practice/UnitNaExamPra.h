#pragma once

#include "PaperWidgets.h"
#include "PracticeMail.h"
#include "PracticeSession.h"

#include <array>
#include <QDialog>

class PaperTextBox;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

// The practice session "電腦化國考試題測驗練習頁面": the paper drawn into CM1.CDSNaExam, answered
// against the clock with the practice answer sheet, checked once (by the student or at the end
// of the practice's length), its checked paper mailed. Nothing is backed up; closing the form
// any way checks nothing. What it keeps and writes lives in PracticeSession.
class TFNaExamPra : public QDialog
{
    Q_OBJECT
public:
    explicit TFNaExamPra(QWidget *parent = nullptr);
    ~TFNaExamPra() override;

    // "||" (first), "<=上一題", "下一題=>", "||" (last), "取消作答".
    using NavigationGroup = PaperWidgets::NavigationGroup;

    // Header band
    QComboBox *YearBox;     // "學年度"
    QComboBox *DeptBox;     // "考試系所"
    QComboBox *CourseBox;   // "考試科目"
    QComboBox *TypeBox;     // "考試類型"
    QComboBox *SemesterBox; // "學期"
    // Status band
    QLabel *ItemCount;       // "題數: "
    QLabel *AnsweredCount;   // "已作答題數: "
    QLabel *UnansweredCount; // "未作答題數: "
    QLabel *ElapsedTime;     // "考試已過時間: "
    QLabel *ExamLength;      // "考試時間(分): "
    QLabel *StudentId;       // "學號: "
    QLabel *StudentName;     // "姓名:"
    QFrame *MarkSelector;    // "輔助作答註記"
    QButtonGroup *RadioGroup1;
    QComboBox *ComboBox5; // "目前在第" n "題"
    QPushButton *BitBtn1; // "瀏覽作答情形"
    NavigationGroup NavigationTop;
    // Item area
    QLabel *ItemNumber; // "題號"
    PaperTextBox *QuestionText;
    std::array<PaperTextBox *, 4> ChoiceText;
    QFrame *AnswerSelector; // "選項"
    QButtonGroup *RadioGroup2;
    QLabel *AnswerMarker; // "★"
    QLabel *ItemPicture;
    QLabel *PictureView; // the picture at 700 x 600, at the screen's right edge
    // Bottom
    NavigationGroup NavigationBottom;
    QPushButton *BitBtn3; // "考畢核對答案"
    QPushButton *BitBtn2; // "檢視試卷", hidden: the check
    QPushButton *BitBtn5; // "離開考試系統"
    QTimer *Timer1;

    PracticeSession &session() { return m_session; }
    // The item on screen, from 0; -1 without items.
    int currentItem() const;

    void FormCreate();
    void FormActivate();
    void DataSource1DataChange();
    void ChangeAnsPos();
    // The answer and the mark selectors changed.
    void RadioGroup2Click();
    void RadioGroup1Click();
    void Button3Click(); // "<=上一題"
    void Button4Click(); // "下一題=>"
    void Button5Click(); // "||" to the first item
    void Button8Click(); // "||" to the last item
    void Button9Click(); // "取消作答"
    void ComboBox5Change();
    void BitBtn1Click();
    void ImageDblClick();
    // The clock: each second, called by Timer1.
    void Timer1Timer();
    void BitBtn3Click();
    void BitBtn2Click();
    void BitBtn5Click();

protected:
    // Shown, and each time the window comes back to the front.
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    NavigationGroup buildNavigation(QWidget *parent);
    void buildBands();
    void buildItemArea();
    void goToItem(int index);
    void showItem(int index);
    void keepSelectedAnswer();
    void showCell();
    void countAnswers();
    // The navigation, the item selector and "瀏覽作答情形" off, and with them "考畢核對答案".
    void stopAnswering(bool alsoCheckButton);
    void mail();

    UseCaseContext m_context;
    PracticeSession m_session;
    bool m_closed = false;
};

extern TFNaExamPra *FNaExamPra;
