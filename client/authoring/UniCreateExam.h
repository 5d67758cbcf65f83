#pragma once

#include "ChoiceItems.h"
#include "ExamDefinition.h"
#include "forms/ActivatedDialog.h"
#include "PictureUpload.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class BankSearchPanel;
class DataGridColumns;
class ImportPanel;
class PaperTextBox;
class PictureTool;
class SymbolPanel;
namespace xumexam {
class DataSetModel;
}

// The teacher's exam-setting page: the teacher's exams, new main-course and custom exams, the
// paper view, scores and totals, and the multiple-choice items of the exam being worked on. The
// work is ExamDefinition's and ChoiceItems'.
class TFCreateExam : public ActivatedDialog
{
    Q_OBJECT
public:
    explicit TFCreateExam(QWidget *parent = nullptr);
    ~TFCreateExam() override;

    // The setting area
    QComboBox *ComboBox1;       // "年度"
    QComboBox *ComboBox2;       // "學期"
    QComboBox *ComboBox3;       // "開課序號"
    QComboBox *ComboBox4;       // "科目名稱"
    QComboBox *ComboBox5;       // "考試類型"
    QDateEdit *DateTimePicker1; // "考試日期"
    QComboBox *ComboBox6;       // "時段"
    QComboBox *ComboBox7;       // "考試時間"
    QLineEdit *Edit1;           // "試卷編號"
    QPushButton *BitBtn1;       // "我的試卷庫"
    QComboBox *ComboBox8;       // "試卷排序"
    QPushButton *BitBtn2;       // "新試卷設定"
    QPushButton *BitBtn3;       // "其他設定"
    QPushButton *BitBtn4;       // "自訂試卷設定"
    QPushButton *BitBtn5;       // "檢視內容"
    QPushButton *BitBtn6;       // "<=前一筆"
    QPushButton *BitBtn7;       // "下一筆=>"
    QComboBox *ComboBox9;       // "排序檢視重複題"
    QPushButton *BitBtn8;       // "開始命題"
    QPushButton *BitBtn9;       // "檢視組題試卷"
    QPushButton *BitBtn10;      // "考試成績"
    QPushButton *BitBtn11;      // "試卷總分"
    QPushButton *BitBtn12;      // "選擇題命題"
    QPushButton *BitBtn13;      // "匯入試題"
    QPushButton *BitBtn14;      // "試題列表"
    QPushButton *BitBtn15;      // "填充命題"
    QPushButton *BitBtn16;      // "問答命題"
    QPushButton *BitBtn17;      // "特殊符號"
    QPushButton *BitBtn18;      // "離   開"
    // The options panel
    QGroupBox *Panel2;
    QComboBox *ComboChoice; // "考選擇"
    QComboBox *ComboFill;   // "考填充"
    QComboBox *ComboAns;    // "考問答"
    QComboBox *ComboEmail;  // "Email試卷"
    QComboBox *ComboCheck;  // "考題核對"
    QPushButton *BitBtn20;  // "新增試卷"
    // The custom-exam panel
    QGroupBox *Panel3;
    QComboBox *ComboBox11;      // "學年"
    QComboBox *ComboBox12;      // "學期"
    QComboBox *ComboBox13;      // "開課序號"
    QLineEdit *Edit3;           // "科目名稱"
    QComboBox *ComboBox14;      // "考試類型"
    QDateEdit *DateTimePicker2; // "考試日期"
    QComboBox *ComboBox15;      // "時段"
    QComboBox *ComboBox16;      // "考試時間"
    QComboBox *ComboSelfChoice; // "考選擇"
    QComboBox *ComboSelfFill;   // "考填充"
    QComboBox *ComboSelfAns;    // "考問答"
    QComboBox *ComboSelfEmail;  // "Email試卷"
    QComboBox *ComboSelfCheck;  // "考題核對"
    QPushButton *BitBtn21;      // "新增自訂試卷"
    // The exam list, the operation box, the right-hand text box, the paper view
    QTableView *DBGrid1;
    QPushButton *NavFirst, *NavPrior, *NavNext, *NavLast;
    QPlainTextEdit *Memo1; // "操作訊息"
    PaperTextBox *Memo2;   // the right-hand text box
    QGroupBox *Panel4;     // the paper view
    QPlainTextEdit *Memo3;
    // The special-symbol panel
    SymbolPanel *Panel5;
    QPlainTextEdit *Memo4;
    QPushButton *BitBtn22; // "關閉"
    QLabel *Label20;       // "其它符號"
    // The item edit panel
    QGroupBox *Panel6;
    QPlainTextEdit *DBMemo1; // "題目"
    QLineEdit *DBEditA, *DBEditB, *DBEditC, *DBEditD;
    QComboBox *DBComboAnswer;  // "答案"
    QLineEdit *DBEditCategory; // "類別"
    QComboBox *ComboPicture;   // "否"/"是"
    QLineEdit *DBEditImage;    // "圖片編號"
    QLabel *LabelScore;        // "配分*", with "各題同分"
    QLineEdit *DBEditScore;
    QPushButton *BitBtn23; // "暫存試卷總分"
    QPushButton *ItemFirst, *ItemPrior, *ItemNext, *ItemLast, *ItemInsert, *ItemDelete, *ItemPost;
    QLabel *Label21;       // "目前在 r 筆，共有 n 筆"
    QLabel *Label22;       // "選擇題總分: ..."
    QPushButton *BitBtn24; // "試題暫存"
    QPushButton *BitBtn25; // "轉入我的試卷"
    QPushButton *BitBtn26; // "檢視正式試卷"
    QPushButton *BitBtn27; // "加圖題查詢"
    QListWidget *ListBox1; // "尋找加圖試題"
    QPushButton *BitBtn28; // "選圖"
    QPushButton *BitBtn29; // "圖片上傳"
    QPushButton *BitBtn30; // "加圖工具"
    // The item list panel
    QGroupBox *Panel7;
    QTableView *DBGrid2;
    QPushButton *BitBtn31; // "排序檢視重複題"
    QPushButton *BitBtn32; // "刪題"
    QLineEdit *Edit4;      // "刪題題號"
    QPushButton *BitBtn33; // "關閉"
    QLabel *Label23;       // "共有 N 試題 / 目前在 R  筆"
    // The picture tool ("加圖工具")
    PictureTool *Panel8;
    // The text import ("匯入試題")
    ImportPanel *Panel9;
    // The bank search ("查詢", "加入勾選題(0)"); it counts the tick list's double clicks
    BankSearchPanel *Panel10;

    int SelfCheck = 0;

    void FormCreate();
    void FormShow();
    void FormActivate() override;
    void Edit1Change();
    void BitBtn1Click();
    void ComboBox8Change();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn20Click();
    void BitBtn4Click();
    void BitBtn21Click();
    void DBGrid1CellClick();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void ComboBox9Change();
    void BitBtn8Click();
    void BitBtn9Click();
    void BitBtn10Click();
    void BitBtn11Click();
    void BitBtn15Click();
    void BitBtn16Click();
    void BitBtn17Click();
    void Label20Click();
    // Choice items
    void BitBtn12Click();
    void BitBtn24Click();
    void ComboPictureChange();
    void BitBtn23Click();
    void SameScoreClick(); // "各題同分"
    void BitBtn13Click();
    void BitBtn14Click();
    void BitBtn31Click();
    void BitBtn32Click();
    void BitBtn33Click();
    void BitBtn27Click();
    void BitBtn25Click();
    void BitBtn26Click();
    void ListBox1Click();
    void ItemMoved(); // the edit panel follows the current row
    // Pictures
    void BitBtn28Click();
    void BitBtn29Click();
    void BitBtn30Click();
    void Image1DblClick(); // the picture tool's size
    // Bank search
    void AddTickedClick(); // "加入勾選題(n)"
    void BankItemsAdded();

    QString paperView() const;
    QString operationText() const;

protected:
    void done(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildSettingArea();
    void buildPanels();
    void buildItemPanels();
    void operation(const QString &caption, const QString &detail);
    void showPaperView(const QString &sortField = {});
    void setSettingControlsEnabled(bool enabled);
    void fillSettingArea();
    void fillCourses();
    void bindGrid();
    void bindItems();
    ItemFields typedItem() const;
    bool writeTypedItem();
    ExamSetting mainSetting() const;
    ExamSetting customSetting() const;
    void enableKinds(bool choice, bool fill, bool ans);
    void showAll(const Outcome<ChoiceItems::Step> &result, const QStringList &more);

    ExamDefinition m_definition;
    ChoiceItems m_items;
    UseCaseContext m_context;
    PictureUpload m_upload;
    xumexam::DataSetModel *m_examModel = nullptr;
    DataGridColumns *m_examGrid = nullptr;
    xumexam::DataSetModel *m_stagedModel = nullptr;
    DataGridColumns *m_stagedGrid = nullptr;
    bool m_showingItem = false;
};

// The module-level exam id typed when viewing another teacher's paper.
extern QString MyExamid;
