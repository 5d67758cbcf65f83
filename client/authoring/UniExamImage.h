#pragma once

#include "ExamImageLibrary.h"
#include "forms/ActivatedDialog.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class DataGridColumns;
namespace xumexam {
class DataSetModel;
}

// The picture library "檢視圖形庫": the teacher's pictures in a grid, narrowed to one exam, each
// shown on request and opened in the picture viewer. The work is ExamImageLibrary's.
class TFExamImage : public ActivatedDialog
{
    Q_OBJECT
public:
    explicit TFExamImage(QWidget *parent = nullptr);

    QPushButton *BitBtn1; // "開啟我的圖形庫"
    QLineEdit *Edit1;     // "試卷編號"
    QPushButton *BitBtn2; // "查詢"
    QPushButton *BitBtn3; // "顯示圖片"
    QPushButton *BitBtn4; // "離  開"
    QTableView *DBGrid1;
    QPushButton *NavFirst, *NavPrior, *NavNext, *NavLast, *NavDelete, *NavPost, *NavApply;
    QLabel *Image1;

    void FormActivate() override;
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void Image1DblClick();
    // The caption follows the current row.
    void DataSource1DataChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    UseCaseContext m_context;
    ExamImageLibrary m_library;
    xumexam::DataSetModel *m_model;
    DataGridColumns *m_grid;
};
