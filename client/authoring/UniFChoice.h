#pragma once

#include "forms/ActivatedDialog.h"
#include "PictureUpload.h"
#include "StoredChoice.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class PictureTool;

// The stored multiple-choice items of the exam in the session's Examid, one at a time; the work
// is StoredChoice's.
class TFChoice : public ActivatedDialog
{
    Q_OBJECT
public:
    explicit TFChoice(QWidget *parent = nullptr);

    QPlainTextEdit *DBMemo1;                          // "題目"
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4; // "A" to "D"
    QLineEdit *DBEdit5;                               // "答案"
    QLineEdit *DBEdit6;                               // "類別"
    QLineEdit *DBEdit7;                               // "圖片編號"
    QLineEdit *DBEdit8;                               // "配分"
    QPushButton *NavFirst, *NavPrior, *NavNext, *NavLast, *NavDelete;
    QPushButton *BitBtn1; // "新增"
    QPushButton *BitBtn2; // "存檔修改及上傳"
    QPushButton *BitBtn3; // "同配分"
    QPushButton *BitBtn4; // "總分查詢"
    QPushButton *BitBtn5; // "選圖"
    QPushButton *BitBtn6; // "圖片上傳"
    QPushButton *BitBtn7; // "離  開"
    PictureTool *Panel1;  // the item's picture

    void FormActivate() override;
    // The row shown and the caption follow the current item.
    void DataSource1DataChange();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();

protected:
    void done(int result) override;

private:
    ItemFields typedItem() const;

    StoredChoice m_choice;
    PictureUpload m_upload;
};
