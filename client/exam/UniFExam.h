#pragma once

#include "AttemptStart.h"
#include "ExamElapsed.h"
#include "ExamPaper.h"
#include "PaperLoading.h"
#include "PaperNavigation.h"
#include "PaperParts.h"
#include "PaperPictures.h"

#include <array>
#include <QDialog>

class MediaPanel;
class PaperTextBox;
class PicturePanel;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

// The exam session: the paper of one attempt. The multiple-choice page lies underneath; the
// fill-in page and the essay page float over it, each loaded once and kept until the form closes,
// so answers survive switching pages. The window has no frame and no buttons of its own and stays
// on top; closing it any way hands nothing in. What is read from the server lives in PaperLoading
// and AttemptStart; the form shows the paper and moves about it.
// rehearsal: the rehearsal exam, which is not timed from its scheduled start.
class TFQuestion : public QDialog
{
    Q_OBJECT
public:
    explicit TFQuestion(bool rehearsal, QWidget *parent = nullptr);
    ~TFQuestion() override;

    // One of the two groups "||第一題", "⇚上一題", "下一題⇛", "最後題||".
    struct NavigationGroup
    {
        QFrame *frame;
        QPushButton *first;
        QPushButton *prior;
        QPushButton *next;
        QPushButton *last;
    };

    // Header band: one entry each, the session's.
    QComboBox *YearBox;     // "學年度"
    QComboBox *DeptBox;     // "系所"
    QComboBox *CourseBox;   // "考試科目"
    QComboBox *SemesterBox; // "學期"
    QComboBox *TypeBox;     // "考試類別"
    QPushButton *Button1;   // "填充題"
    QPushButton *Button11;  // "問答題"
    // Status band
    QFrame *StatusBand;
    QFrame *ControlBand;
    QLabel *ItemCount;       // "選擇題題數: "
    QLabel *AnsweredCount;   // "已作答題數: "
    QLabel *UnansweredCount; // "未作答題數: "
    QLabel *ElapsedTime;     // "考試已過時間: "
    QLabel *ExamLength;      // "考試時間(分): "
    QLabel *StudentId;       // "學號: "
    QLabel *StudentName;     // "姓名:"
    QLabel *ClockCheck;      // the clock check, hidden until it has run
    QFrame *MarkSelector;    // "輔助作答註記"
    QButtonGroup *RadioGroup1;
    QComboBox *ComboBox5; // "目前在第" n "題"
    QPushButton *BitBtn1; // "✎瀏覽作答"
    NavigationGroup NavigationTop;
    // Item area
    QFrame *ItemArea;
    QLabel *ItemNumber; // "題號"
    QLabel *ItemPoints; // "配分"
    PaperTextBox *QuestionText;
    std::array<PaperTextBox *, 4> ChoiceText;
    QFrame *AnswerSelector; // "選"
    QButtonGroup *RadioGroup2;
    QLabel *AnswerMarker; // "✸"
    PicturePanel *ItemPicture;
    QLabel *Decoration;
    QLabel *Image6; // the proctor's spot on the decoration
    // Bottom band
    QLabel *ExamTimes;  // "考試時間"
    QLabel *CopyDrives; // the drives answers are copied to
    NavigationGroup NavigationBottom;
    QPushButton *BitBtn3;  // "☑ 繳交試卷"
    QPushButton *Button25; // "離  開", not for candidates
    QLabel *InformationLine;
    QProgressBar *ProgressBar1;
    // Fill-in page
    QFrame *FillPage;
    QLabel *FillInfo;
    QLabel *FillWarning;
    PaperTextBox *Memo4;   // the passage
    QListWidget *ListBox1; // the answers, one line per blank
    QComboBox *ComboBox13; // the blanks "(1)", "(2)", ...
    QLineEdit *FillPoints;
    QLabel *FillAnswerCaption; // "考生回答欄"
    QFrame *FillEntryGroup;
    QLineEdit *FillEntry;
    QPushButton *Button14; // "填答"
    QPushButton *Button13; // "回到選擇題"
    PicturePanel *FillPicture;
    // Essay page
    QFrame *EssayPage;
    QLabel *EssayInfo;
    QLabel *EssayWarning;
    QLabel *EssayHeader;
    PaperTextBox *EssayQuestion;
    QPlainTextEdit *EssayAnswer; // "回答欄"
    PaperTextBox *EssayOverview; // "全部回答內容(檢視用，不可編輯)"
    QLabel *EssayOverviewCaption;
    QPushButton *EssayFirst; // "||"
    QPushButton *EssayPrior; // "<<上一題"
    QPushButton *EssayNext;  // "下一題>>"
    QPushButton *EssayLast;  // "||"
    QLabel *EssayPosition;
    QPushButton *OverviewToggle;    // "暫不檢試" / "檢試內容"
    QPushButton *SpecialCharacters; // "特殊字元"
    QPushButton *Button12;          // "回到選擇題"
    PicturePanel *EssayPicture;
    QFrame *SpecialPanel;
    QPlainTextEdit *SpecialText;
    QPushButton *SpecialClose; // "關     閉"
    MediaPanel *Media;
    QTimer *Timer1;

    // The attempt
    ExamPaper Paper;
    ExamElapsed Elapsed;
    bool rehearsal() const { return m_rehearsal; }
    int itemCount() const { return m_itemCount; }
    // The item on screen, from 0; -1 without items.
    int currentItem() const;

    void FormCreate();
    void FormShow();
    void FormActivate();
    // Every way the form closes ends here; nothing is handed in.
    void FormClose();

    // The multiple-choice item on screen.
    void CheckImageitem();
    void ChangeAnsPos();
    void CheckMark();
    void ReturnAns();
    // The item dataset moved to another row.
    void DataSource1DataChange();
    // Navigation of the multiple-choice page; the answer sheet goes to an item through ComboBox5Change.
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button8Click();
    void ComboBox5Change();
    // The fill-in page and its blanks.
    void Button1Click();
    void Button13Click();
    void ComboBox13Click();
    void ListBox1Click();
    void Memo4MouseUp();
    void Memo4DblClick();
    // The essay page and its questions.
    void Button11Click();
    void Button12Click();
    void EssayFirstClick();
    void EssayPriorClick();
    void EssayNextClick();
    void EssayLastClick();
    void OverviewToggleClick();
    void SpecialCharactersClick();
    void SpecialCloseClick();
    // Pictures named in the texts.
    void ItemTextDblClick(PaperTextBox *box);
    void EssayOverviewDblClick();
    void EssayQuestionDblClick();
    // Leaving without hand-in, for users who are not candidates.
    void Button25Click();

    // Operations the answering, the clock, the backups and the hand-in carry out.
    void Timer1Timer();
    void GetClickTime();
    void FillAns();
    void CreateAnsPaper();
    void sendExamAns();
    void RecoverAnswer();

    void setStayOnTop(bool onTop);

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void buildHeaderBand();
    void buildStatusBand();
    void buildItemArea();
    void buildBottomBand();
    void buildFillPage();
    void buildEssayPage();
    NavigationGroup buildNavigation(QWidget *parent);
    void fillHeader();
    void enableChoicePage(bool enabled);
    // Texts 590 wide beside the picture panel, or 960 wide without it.
    void placeItemTexts(bool beside);
    bool currentItemHasPicture() const;
    void showCurrentItem();
    void setMarkSelector(const QString &mark, bool noMarkEntry);
    QString selectedAnswer() const;
    // Leaving an item with "⇚上一題" or "下一題⇛": the selector's letter is kept for the item.
    void keepSelectedAnswer();
    void restartClickTime();
    void goToItem(int index);
    void noteCompletion();
    void showBlank(int index);
    void showEssayQuestion();
    void moveEssay(PaperNavigation::EssayMove move);
    void placeFillAnswerCaption();
    QSize screenSize() const;

    bool m_rehearsal;
    UseCaseContext m_context;
    PaperLoading m_loading;
    AttemptStart m_start;
    PaperPictures m_pictures;
    int m_itemCount = 0;
    bool m_shown = false;
    bool m_closed = false;
};

extern TFQuestion *FQuestion;
