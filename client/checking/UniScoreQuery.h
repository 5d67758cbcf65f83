#pragma once

#include "ScoreQuery.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableWidget;

// "考試成績查詢頁面": the logged-in user's own scores of one school year and category.
class TFScoreQuery : public QDialog
{
    Q_OBJECT
public:
    explicit TFScoreQuery(QWidget *parent = nullptr);

    QComboBox *ComboBox1; // "學年"
    QComboBox *ComboBox2; // "考試類型"
    QComboBox *ComboBox3; // "排序"
    QTableWidget *DBGrid1;
    QPushButton *NavFirst, *NavPrior, *NavNext, *NavLast;
    QPushButton *BitBtn1; // "離 開"

    void FormActivate();
    void ComboBox3Change();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showRows(const ScoreQuery::Rows &rows);
    void moveTo(int row);

    ScoreQuery m_query;
    QString m_caption;
    bool m_filling = false;
};
