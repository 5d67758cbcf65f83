#pragma once

#include "FillItems.h"
#include "forms/ActivatedDialog.h"
#include "PictureUpload.h"

#include <functional>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class MediaPanel;
class PaperTextBox;
class PictureTool;
class SymbolPanel;

// The fill-in editor "填充題命題頁面": the passage with its numbered blanks and the answer key of
// the exam in the session's Examid; previews of the passage's pictures, web pictures, videos and
// web addresses as the exam paper shows them. The work is FillItems' and PictureUpload's.
class TFFill : public ActivatedDialog
{
    Q_OBJECT
public:
    explicit TFFill(QWidget *parent = nullptr);

    QLabel *Label1;        // the info line
    QLineEdit *Edit4;      // "剛上傳圖(影)片編號:"
    PaperTextBox *Memo1;   // the passage
    QComboBox *ComboBox1;  // "題號"
    QListWidget *ListBox1; // the blank list
    QLineEdit *Edit1;      // "答案"
    QLineEdit *Edit2;      // "配分"
    QLineEdit *Edit3;      // "總分"
    QPushButton *BitBtn1;  // "載入題目"
    QPushButton *BitBtn2;  // "增修儲存"
    QPushButton *BitBtn3;  // "上傳存檔"
    QPushButton *BitBtn4;  // "圖片工具"
    QPushButton *BitBtn5;  // "特殊符號"
    QPushButton *BitBtn6;  // "離  開"
    PictureTool *Panel1;   // the picture tool
    SymbolPanel *Panel2;   // the special-symbol panel
    MediaPanel *Media;     // the preview of web pictures, videos and addresses

    // The text-file dialog of "載入題目"; tests put their own choice here.
    std::function<QString()> chooseTextFile;

    void FormActivate() override;
    void ComboBox1Change();
    void ListBox1Click();
    void Memo1MouseUp();
    void Memo1DblClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void PictureUploadClick();

    // The blank chosen (1 to 100), 0 for none.
    int chosenBlank() const;
    void chooseBlank(int blank);

protected:
    void done(int result) override;

private:
    void showEntry(int blank);

    UseCaseContext m_context;
    FillItems m_fill;
    PictureUpload m_upload;
    bool m_choosing = false;
};
