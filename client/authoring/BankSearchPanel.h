#pragma once

#include "BankSearch.h"

#include <functional>
#include <QGroupBox>

class PaperTextBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The search panel of the exam-setting page ("查詢", "加入勾選題(0)"): the source and keywords,
// the question-bank-code panel, the tick list of the found ids and the add button. The found
// items are written into the page's right-hand text box, whose double clicks it answers.
class BankSearchPanel : public QGroupBox
{
    Q_OBJECT
public:
    BankSearchPanel(UseCaseContext context, PaperTextBox *results, QWidget *parent);

    QComboBox *SourceBox; // "國考題庫", "我的試題", "試卷編號", "類別", "醫化系題庫"
    QLineEdit *Keyword1, *Keyword2, *Keyword3;
    QComboBox *Joiner1, *Joiner2; // "And", "Or"
    QPushButton *SearchButton;    // "查詢"
    // The question-bank-code panel
    QGroupBox *CodePanel;
    QLineEdit *CodeEdit;     // "題庫碼"
    QLineEdit *CategoryEdit; // "查詢關鍵字"
    QLineEdit *DrawEdit;     // "試卷抽題數"
    QPushButton *DrawButton; // "查詢"
    QPushButton *CodeClose;  // "關閉"
    QLabel *DrawLabel;       // "試卷抽題數: ( ... )"
    // The results
    QListWidget *TickList;
    QPushButton *AddButton; // "加入勾選題(n)"; the page runs AddClick

    int Checked = 0; // double clicks on the tick list
    // The paper id the page works on.
    std::function<QString()> paperId;

    void SourceChange();
    void SearchClick();
    void DrawClick();
    void CodeCloseClick();
    void TickListClick(QListWidgetItem *entry);
    void TickListDblClick();
    void ResultsDblClick();
    void AddClick();

    // "新試卷設定" leaves both joiners without a selection.
    void clearJoiners();
    // The results of an earlier search gone, as "選擇題命題" and the transfer leave them.
    void clearResults();

signals:
    void operation(const QString &caption, const QString &detail);
    void operationsCleared();
    void listed();     // a search or draw ran: the edit panel shows the staged rows again
    void itemsAdded(); // the ticked items are staged

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVector<int> tickedIds() const;
    void showFound(const BankSearch::Found &found, BankSearch::Source source);
    void renewCaption();
    void tickAll(bool ticked);

    BankSearch m_search;
    PaperTextBox *m_results;
    BankSearch::Source m_listed = BankSearch::NoSource; // the source the tick list came from
};
