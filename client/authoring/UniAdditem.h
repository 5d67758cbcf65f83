#pragma once

#include "BankInput.h"
#include "forms/ActivatedDialog.h"
#include "PictureUpload.h"

#include <functional>
#include <QDialog>
#include <QMetaObject>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class PictureTool;
class SymbolPanel;

// "國考題庫輸題頁面": one paper of the national-exam bank, its items edited one at a time, a
// paper imported from a text file, and pictures attached; the work is BankInput's.
class TFAdditem : public ActivatedDialog
{
    Q_OBJECT
public:
    explicit TFAdditem(QWidget *parent = nullptr);
    ~TFAdditem() override;

    // The selection bar
    QComboBox *ComboBox1; // "系所"
    QComboBox *ComboBox2; // "學年度"
    QComboBox *ComboBox3; // "科目"
    QComboBox *ComboBox4; // "類別"
    QPushButton *BitBtn1; // "查詢"
    QPushButton *BitBtn2; // "全部刪除"
    // The item panel, shown by the first "查詢"
    QGroupBox *Panel2;
    QPlainTextEdit *DBMemo1;                          // "題目"
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4; // "A" to "D"
    QLineEdit *DBEdit5;                               // "答案"
    QLineEdit *DBEdit6;                               // "配分"
    QLineEdit *Edit1;                                 // "答對率"
    QPlainTextEdit *DBMemo2;                          // "詳答"
    QComboBox *DBComboBox1;                           // "章節"
    QPushButton *BitBtn3;                             // "查詢" of the chapter
    QPushButton *NavFirst, *NavPrior, *NavNext, *NavLast, *NavInsert, *NavDelete, *NavEdit;
    QPushButton *BitBtn4; // "試題更新"
    QPushButton *BitBtn5; // "選題"
    // The import box
    QPlainTextEdit *Memo1;
    QPushButton *BitBtn6; // "1. 讀檔"
    QPushButton *BitBtn7; // "2. 去標"
    QPushButton *BitBtn8; // "3.試題上傳"
    QPushButton *BitBtn9; // "特殊符號表"
    // Pictures
    PictureTool *Panel3;
    QPushButton *BitBtn11; // "選圖"
    QPushButton *BitBtn12; // "圖片上傳資料庫"
    QPushButton *BitBtn13; // "顯示試題圖片"
    SymbolPanel *Panel4;
    QPushButton *BitBtn10; // "離 開"

    // The text-file dialog of "1. 讀檔"; tests put their own choice here.
    std::function<QString()> chooseTextFile;

    void FormActivate() override;
    // The item shown, the caption, the picture and the correct rate follow the current item.
    void DataSource1DataChange();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void BitBtn11Click();
    void BitBtn12Click();
    void BitBtn13Click();
    void NavDeleteClick();

    // The four selectors as one paper.
    BankSelection selection() const;

protected:
    void done(int result) override;

private:
    void buildSelectionBar();
    void buildItemPanel();
    void bind(QLineEdit *edit, const QString &field);
    void bind(QPlainTextEdit *memo, const QString &field);
    void fillSubjects();
    QStringList boxLines() const;
    void showBoxLines(const QStringList &lines);
    void showMessages(const BankInput::Result &result);

    BankInput m_input;
    PictureUpload m_upload;
    QMetaObject::Connection m_stamping;
    bool m_showing = false;   // the item's fields are being shown, not typed
    bool m_typing = false;    // a typed text is going into the item
    bool m_presetKept = true; // the import box still holds its example
};
