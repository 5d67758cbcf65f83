#pragma once

#include "PracticeSelection.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The practice selection "國考練習選題頁面": a paper drawn from the national-exam bank by year,
// course and type, at random from a course, or by keywords in the question text, announced
// with its size and total, then practised in the practice session.
class TFPraQuiz : public QDialog
{
    Q_OBJECT
public:
    explicit TFPraQuiz(QWidget *parent = nullptr);

    // The chosen paper
    QFrame *Panel1;
    QComboBox *ComboBox1; // "考試年度:"
    QComboBox *ComboBox2; // "考試科目: "
    QComboBox *ComboBox3; // "考試類型: "
    QPushButton *Button1; // "指定選題"
    // The random paper
    QFrame *Panel2;
    QComboBox *ComboBox4; // "考試科目: "
    QPushButton *Button2; // "隨機選題"
    // The keyword paper
    QFrame *Panel3;
    QLineEdit *Edit1;     // "題目關鍵字: "
    QComboBox *ComboBox5; // "And" / "Or"
    QLineEdit *Edit2;
    QPushButton *Button3; // "關鍵詞選題"
    QPushButton *BitBtn1; // "離 開"
    QLabel *Image1;

    void FormCreate();
    void FormActivate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showDrawn(const PracticeSelection::Result &drawn);

    UseCaseContext m_context;
    PracticeSelection m_selection;
};
