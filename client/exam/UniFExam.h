#pragma once

#include "ExamSession.h"
#include "PaperWidgets.h"

#include <array>
#include <QDialog>

class MediaPanel;
class PaperTextBox;
class PicturePanel;
class QButtonGroup;
class QAction;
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
// on top; closing it any way hands nothing in. The attempt is an ExamSession: each handler hands
// the candidate's act to one of its steps and shows what comes back.
// rehearsal: the rehearsal exam, which is not timed from its scheduled start.
// After a hand-in the form closes with ToChecking (the menu opens "考題核對") or EndProgram; any
// other way it closes Rejected, back to the menu.
class TFQuestion : public QDialog
{
    Q_OBJECT
    // Before everything that refers to the attempt.
    UseCaseContext m_context;
    ExamSession m_session;

public:
    static constexpr int ToChecking = 3;
    static constexpr int EndProgram = 4;

    explicit TFQuestion(bool rehearsal, QWidget *parent = nullptr);
    ~TFQuestion() override;

    // One of the two groups "||第一題", "⇚上一題", "下一題⇛", "最後題||".
    using NavigationGroup = PaperWidgets::NavigationGroup;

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
    QLabel *TimeLeft;        // "剩餘時間: ", beside it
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
    std::array<QAction *, 4> AddMark;    // "加註號" of choices A to D
    std::array<QAction *, 4> RemoveMark; // "刪註號"
    QLabel *Decoration;
    QLabel *Image6; // the proctor's spot on the decoration
    QAction *N21;   // its "試務處理"
    // Bottom band
    QLabel *ExamTimes;  // "考試時間"
    QLabel *CopyDrives; // the drives answers are copied to
    NavigationGroup NavigationBottom;
    QPushButton *BitBtn3;  // "☑ 繳交試卷"
    QPushButton *BitBtn2;  // "檢視試卷", hidden: the upload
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
    // The result of the hand-in
    QFrame *Panel2;
    QLabel *ResultTitle;  // "電腦核分結果"
    QLabel *ResultDone;   // "試卷已繳交完成"
    QLabel *ChoiceResult; // "選擇題得分: "
    QLabel *FillResult;   // "填充題得分: " or "僅問答題待老師核分"
    QPushButton *BitBtn4; // "核對答案" or "關  閉"
    MediaPanel *Media;
    QTimer *Timer1;

    // The attempt, as the session holds it.
    ExamPaper &Paper;
    ExamElapsed &Elapsed;
    bool rehearsal() const { return m_rehearsal; }
    int itemCount() const { return m_itemCount; }
    // The item on screen, from 0; -1 without items.
    int currentItem() const { return m_session.current(); }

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
    // The answer and the mark of the item on screen changed, by the candidate or the program.
    void RadioGroup2Click();
    void RadioGroup1Click();
    // "加註號" and "刪註號" on a choice (0 to 3).
    void MarkChoice(int choice, bool marked);
    // The answer sheet: its cell of the item on screen, its reset, its opening.
    void FillAns();
    void iniTFAnswer();
    void BitBtn1Click();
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
    // "填答" and Enter in the entry; the empty-blank counter as the entry changes.
    void Button14Click();
    void FillEntryChange();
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
    // Every change of the answer box: the answer, and the overview rebuilt.
    void EssayAnswerChange();
    // Pictures named in the texts.
    void ItemTextDblClick(PaperTextBox *box);
    void EssayOverviewDblClick();
    void EssayQuestionDblClick();
    // Leaving without hand-in, for users who are not candidates.
    void Button25Click();

    // The clock: each second, called by Timer1.
    void Timer1Timer();
    // The answers of an interrupted attempt, read back from the backups.
    void RecoverAnswer();

    // The hand-in: "☑ 繳交試卷", and the clock at time-up with Paper.MustCheck set.
    void BitBtn3Click();
    // The score lists; temporary: the proctor's copies.
    void SaveCFScore(bool temporary = false);
    // The rows on the server, the checked paper and the result panel.
    void BitBtn2Click();
    // The result panel's button: leaving after the hand-in.
    void BitBtn4Click();
    // The proctor's spot: hand-in enabled again; "試務處理": the rows uploaded once more.
    void Image6Click();
    void N21Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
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
    void buildResultPanel();
    NavigationGroup buildNavigation(QWidget *parent);
    void fillHeader();
    void enableChoicePage(bool enabled);
    // Texts 590 wide beside the picture panel, or 960 wide without it.
    void placeItemTexts(bool beside);
    bool currentItemHasPicture() const;
    void showCurrentItem();
    void setMarkSelector(const QString &mark, bool noMarkEntry);
    void countAnswers();
    // The fill-in page's passage and blanks, read once.
    void loadFillPage();
    void loadEssayPage();
    void showClockCheck(const ExamSession::Second &second);
    void lastMinuteWarning();
    void timeUp(const ExamTimeUp::Result &result);
    void handInAutomatically();
    void freeze();
    void showResultPanel(const HandInScoring::ResultPanel &panel);
    QString selectedAnswer() const;
    // Item index on screen after "⇚上一題" or "下一題⇛", and after the selector chose one.
    void showItem(int index);
    void showChosenItem();
    void showElapsed();
    void showBlank(int index);
    void showEssayQuestion();
    void moveEssay(PaperNavigation::EssayMove move);
    void placeFillAnswerCaption();
    QSize screenSize() const;

    bool m_rehearsal;
    int m_itemCount = 0;
    bool m_shown = false;
    bool m_closed = false;
};

extern TFQuestion *FQuestion;
