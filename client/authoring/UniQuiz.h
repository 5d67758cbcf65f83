#pragma once

#include "EssayItems.h"
#include "forms/ActivatedDialog.h"
#include "PictureUpload.h"

#include <functional>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PaperTextBox;
class PictureTool;
class SymbolPanel;

// The essay editor "問答題命題頁面": up to 50 questions with their points for the exam in the
// session's Examid, and the pictures they name. The work is EssayItems' and PictureUpload's.
class TFQuiz : public ActivatedDialog
{
    Q_OBJECT
public:
    explicit TFQuiz(QWidget *parent = nullptr);

    QLabel *Label1;       // the info line
    QLineEdit *Edit4;     // "剛上傳圖片編號:"
    QComboBox *ComboBox1; // "題號"
    PaperTextBox *Memo1;  // "單一題目內容"
    QLineEdit *Edit1;     // "配分"
    QLineEdit *Edit2;     // "總分"
    PaperTextBox *Memo2;  // "整體題目檢視"
    QLabel *Label2;       // the status
    QPushButton *BitBtn1; // "<<上一題"
    QPushButton *BitBtn2; // "下一題>>"
    QPushButton *BitBtn3; // "增修儲存"
    QPushButton *BitBtn4; // "上傳存檔"
    QPushButton *BitBtn5; // "載入題目"
    QPushButton *BitBtn6; // "圖片工具"
    QPushButton *BitBtn7; // "特殊符號"
    QPushButton *BitBtn8; // "離  開"
    PictureTool *Panel1;  // the picture tool
    SymbolPanel *Panel2;  // the special-symbol panel

    // The text-file dialog of "載入題目"; tests put their own choice here.
    std::function<QString()> chooseTextFile;

    void FormActivate() override;
    void ComboBox1Change();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void PictureUploadClick();
    // A double-clicked number in the question box or the overview.
    void PictureNumberDblClick(PaperTextBox *box);

    // The question chosen (1 to 50), 0 for none.
    int chosenQuestion() const;
    void chooseQuestion(int n);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    UseCaseContext m_context;
    EssayItems m_essay;
    PictureUpload m_upload;
    bool m_choosing = false;
    QPoint m_dragFrom;
};
