#pragma once

#include "AnswerSheet.h"
#include "ExamPaper.h"

#include <functional>
#include <QDialog>
#include <QVector>

class QComboBox;
class QLabel;
class QPushButton;

// The answer sheet: every multiple-choice answer and mark of the paper at a glance, in a grid of
// 100 cells and an item list, from which the candidate jumps to an item. One window for the whole
// run, made at start-up; the session form resets it at its creation and fills it when it opens it.
class TFAnswer : public QDialog
{
    Q_OBJECT
public:
    explicit TFAnswer(QWidget *parent = nullptr);
    TFAnswer(const AnswerSheet::Layout &layout, QWidget *parent);

    QLabel *Label1;       // "全數答題瀏覽"
    QComboBox *ComboBox1; // the item list
    QPushButton *BitBtn1; // "關    閉"
    // The index (k - 1) of the number label last clicked.
    int Questionid = 0;

    QLabel *numberLabel(int k) const { return m_numbers.value(k - 1); }
    QLabel *answerLabel(int k) const { return m_answers.value(k - 1); }

    // Every answer label empty, every number label in the window-text colour.
    void clearCells();
    // The cell of item k; items beyond the cells have none.
    void showCell(int k, const QString &answer, const QString &mark);
    // Shows the sheet on top of the session form: the item list filled with current (from 0)
    // selected; on the exam's sheet the cells of existing items numbered in blue.
    void showSheet(const QStringList &answers, const QStringList &marks, int current);
    // "瀏覽作答" of a paper form: the sheet of paper's items shown and brought forward, item
    // current (from 0) selected, the caption counting the answered items.
    void open(const ExamPaper &paper, int current, int answered);
    // The cell of item index (from 0) of paper, as it is answered and marked now.
    void showItemCell(const ExamPaper &paper, int index);

    // The paper form (the exam session, the practice) that this sheet serves: an item chosen here
    // is selected in itemSelector and shown by showItem; when the sheet goes, the marker beside
    // the chosen choice is hidden and the form is back on top.
    void follow(QWidget *form, QComboBox *itemSelector, const std::function<void()> &showItem,
                QWidget *marker);

    // "[k]" clicked: the item, when there is one.
    void NumberLabelClick(int k);
    void ComboBox1Change();
    void BitBtn1Click();

Q_SIGNALS:
    // The candidate chose item index (from 0); the sheet is hidden already.
    void itemChosen(int index);
    // The sheet went away: the session form takes the front again.
    void sheetHidden();

protected:
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(int index);

    AnswerSheet::Layout m_layout;
    QVector<QLabel *> m_numbers;
    QVector<QLabel *> m_answers;
    int m_itemCount = 0;
};

extern TFAnswer *FAnswer;
