#pragma once

#include "ChoiceImport.h"

#include <functional>
#include <QGroupBox>

class QPlainTextEdit;
class QPushButton;

// The import panel of the exam-setting page ("匯入試題"): a text box that takes a file of
// prepared items, strips their markers and uploads them into the exam's staged rows.
class ImportPanel : public QGroupBox
{
    Q_OBJECT
public:
    ImportPanel(UseCaseContext context, QWidget *parent);

    QPlainTextEdit *Memo;
    QPushButton *LoadButton;   // "讀入.TXT檔"
    QPushButton *StripButton;  // "去標"
    QPushButton *UploadButton; // "試題上傳"
    QPushButton *SymbolButton; // "特殊符號"
    QPushButton *CloseButton;  // "關 閉"

    // The text-file dialog of "讀入.TXT檔"; tests put their own choice here.
    std::function<QString()> chooseTextFile;

    // "匯入試題": shown over the page when the exam is in staging mode.
    bool open();
    void LoadClick();
    void StripClick();
    void UploadClick();

signals:
    void symbolsRequested();
    void uploaded(int count);

private:
    QStringList lines() const;
    void showLines(const QStringList &lines);

    ChoiceImport m_import;
};
