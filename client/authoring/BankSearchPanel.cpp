/*
 * Runs question searches from the panel and lets the user tick hits to add to the paper.
 * SearchClick and DrawClick hand the field texts to m_search; showFound then writes the text to
 * the shared results box, fills TickList with one unticked row per id and records the source in
 * m_listed. Ticks are stored only as check states in TickList; tickedIds reads them back for the
 * button caption and for AddClick. Bulk changes to the list run with its signals blocked, so each
 * of them ends with renewCaption to bring the caption up to date.
 */
#include "BankSearchPanel.h"

#include "dialogs/Dialogs.h"
#include "dialogs/ModalRunner.h"
#include "forms/AccessibleNames.h"
#include "forms/NamedWidgets.h"
#include "PaperTextBox.h"
#include "UniCreateExam.h"
#include "UniSHowImg.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

QLineEdit *lineEdit(const QString &name, const QString &accessibleName, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(accessibleName);
    return e;
}

QComboBox *joiner(const QString &name, const QString &accessibleName, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setAccessibleName(accessibleName);
    c->addItems({QStringLiteral("And"), QStringLiteral("Or")});
    // Index 1 is "Or", so a fresh panel joins the keywords with "Or" until the user picks
    // otherwise.
    c->setCurrentIndex(1);
    return c;
}

void digitsOnly(QLineEdit *edit)
{
    // The pattern accepts an empty field and leading zeros such as "007" but no sign, space or
    // decimal point. It sets no upper limit on the number. The edit is the parent and deletes the
    // validator.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

} // namespace

BankSearchPanel::BankSearchPanel(UseCaseContext context, PaperTextBox *results, QWidget *parent)
    : QGroupBox(QStringLiteral("題庫查詢"), parent), m_search(context), m_results(results)
{
    setObjectName(QStringLiteral("SearchPanel"));
    SourceBox = new QComboBox(this);
    SourceBox->setObjectName(QStringLiteral("SourceBox"));
    // The order of these entries must match the BankSearch::Source values, because SearchClick
    // casts the index straight to that enum and SourceChange compares it with the enum names.
    SourceBox->addItems({QStringLiteral("國考題庫"), QStringLiteral("我的試題"), QStringLiteral("試卷編號"),
                         QStringLiteral("類別"), QStringLiteral("醫化系題庫")});
    SourceBox->setCurrentIndex(BankSearch::NationalBank);
    SourceBox->setAccessibleName(QStringLiteral("查詢來源"));
    Keyword1 = lineEdit(QStringLiteral("Keyword1"), QStringLiteral("關鍵字1"), this);
    Keyword2 = lineEdit(QStringLiteral("Keyword2"), QStringLiteral("關鍵字2"), this);
    Keyword3 = lineEdit(QStringLiteral("Keyword3"), QStringLiteral("關鍵字3"), this);
    for (QLineEdit *keyword : {Keyword1, Keyword2, Keyword3})
        keyword->setPlaceholderText(keyword->accessibleName());
    Joiner1 = joiner(QStringLiteral("Joiner1"), QStringLiteral("關鍵字1與關鍵字2"), this);
    Joiner2 = joiner(QStringLiteral("Joiner2"), QStringLiteral("關鍵字2與關鍵字3"), this);
    SearchButton = namedButton(QStringLiteral("查詢"), QStringLiteral("SearchButton"), this);
    SearchButton->setAccessibleName(QStringLiteral("題庫查詢"));

    CodePanel = new QGroupBox(QStringLiteral("題庫碼查詢"), this);
    CodePanel->setObjectName(QStringLiteral("CodePanel"));
    CodeEdit = lineEdit(QStringLiteral("CodeEdit"), QStringLiteral("題庫碼"), CodePanel);
    CategoryEdit = lineEdit(QStringLiteral("CategoryEdit"), QStringLiteral("查詢關鍵字"), CodePanel);
    CategoryEdit->setPlaceholderText(QStringLiteral("關鍵字間請以 , 區隔"));
    DrawEdit = lineEdit(QStringLiteral("DrawEdit"), QStringLiteral("試卷抽題數"), CodePanel);
    digitsOnly(CodeEdit);
    digitsOnly(DrawEdit);
    DrawButton = namedButton(QStringLiteral("查詢"), QStringLiteral("DrawButton"), CodePanel);
    DrawButton->setAccessibleName(QStringLiteral("題庫碼查詢"));
    CodeClose = namedButton(QStringLiteral("關閉"), QStringLiteral("CodeClose"), CodePanel);
    CodeClose->setAccessibleName(QStringLiteral("關閉題庫碼查詢"));
    DrawLabel = new QLabel(CodePanel);
    DrawLabel->setObjectName(QStringLiteral("DrawLabel"));
    auto *code = new QGridLayout(CodePanel);
    code->addWidget(AccessibleNames::captionFor(QStringLiteral("題庫碼"), CodeEdit), 0, 0);
    code->addWidget(CodeEdit, 0, 1);
    code->addWidget(AccessibleNames::captionFor(QStringLiteral("查詢關鍵字"), CategoryEdit), 1, 0);
    code->addWidget(CategoryEdit, 1, 1);
    code->addWidget(AccessibleNames::captionFor(QStringLiteral("試卷抽題數"), DrawEdit), 2, 0);
    code->addWidget(DrawEdit, 2, 1);
    auto *codeButtons = new QHBoxLayout;
    codeButtons->addWidget(DrawButton);
    codeButtons->addWidget(CodeClose);
    code->addLayout(codeButtons, 3, 0, 1, 2);
    code->addWidget(DrawLabel, 4, 0, 1, 2);
    // The code panel stays out of sight until SourceChange sees SharedBank chosen.
    CodePanel->hide();

    TickList = new QListWidget(this);
    TickList->setObjectName(QStringLiteral("TickList"));
    TickList->setAccessibleName(QStringLiteral("勾選試題編號"));
    TickList->setMaximumHeight(120);
    // Item views receive mouse events on their viewport, not on the list widget itself, so the
    // filter has to sit there for eventFilter to see double clicks.
    TickList->viewport()->installEventFilter(this);
    AddButton = namedButton(QStringLiteral("加入勾選題(0)"), QStringLiteral("AddButton"), this);
    AddButton->setAccessibleName(QStringLiteral("加入勾選題"));
    m_results->setToolTip(QStringLiteral("Double Clicks 圖片編號即可顯示圖片"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(SourceBox, 0, 0, 1, 2);
    layout->addWidget(SearchButton, 0, 2);
    layout->addWidget(AccessibleNames::captionFor(QStringLiteral("關鍵字1"), Keyword1), 1, 0);
    layout->addWidget(Keyword1, 1, 1, 1, 2);
    layout->addWidget(Joiner1, 2, 0);
    layout->addWidget(Keyword2, 2, 1, 1, 2);
    layout->addWidget(Joiner2, 3, 0);
    layout->addWidget(Keyword3, 3, 1, 1, 2);
    layout->addWidget(CodePanel, 4, 0, 1, 3);
    layout->addWidget(TickList, 5, 0, 1, 3);
    layout->addWidget(AddButton, 6, 0, 1, 3);

    // The activated signal fires only when the user picks an entry. A setCurrentIndex call from
    // code does not run SourceChange, which is why CodeCloseClick sets the joiners itself.
    connect(SourceBox, qOverload<int>(&QComboBox::activated), this, &BankSearchPanel::SourceChange);
    connect(SearchButton, &QPushButton::clicked, this, &BankSearchPanel::SearchClick);
    connect(DrawButton, &QPushButton::clicked, this, &BankSearchPanel::DrawClick);
    connect(CodeClose, &QPushButton::clicked, this, &BankSearchPanel::CodeCloseClick);
    // A click on a row and a changed check box both end in TickListClick, so the caption follows a
    // tick set by mouse or by keyboard.
    connect(TickList, &QListWidget::itemClicked, this, &BankSearchPanel::TickListClick);
    connect(TickList, &QListWidget::itemChanged, this, &BankSearchPanel::TickListClick);
    connect(m_results, &PaperTextBox::doubleClicked, this, &BankSearchPanel::ResultsDblClick);
}

// Adapts the input fields to the chosen source. A search by paper number or category uses the
// first keyword alone, so the other two are disabled; the shared bank swaps to the code panel with
// emptied fields; the remaining sources get all keywords and joiners.
void BankSearchPanel::SourceChange()
{
    const int source = SourceBox->currentIndex();
    if (source == BankSearch::ExamItems || source == BankSearch::CategoryItems) {
        Joiner1->setEnabled(true);
        Joiner2->setEnabled(true);
        Keyword2->setEnabled(false);
        Keyword3->setEnabled(false);
        // Only the paper-number source empties the keywords; for a category the typed text stays.
        if (source == BankSearch::ExamItems) {
            for (QLineEdit *keyword : {Keyword1, Keyword2, Keyword3})
                keyword->clear();
            CodePanel->hide();
            Keyword1->setFocus();
        }
    } else if (source == BankSearch::SharedBank) {
        for (QLineEdit *box : {CodeEdit, CategoryEdit, DrawEdit})
            box->clear();
        Joiner1->setEnabled(false);
        Joiner2->setEnabled(false);
        CodePanel->show();
        CodeEdit->setFocus();
    } else {
        for (QWidget *w : std::initializer_list<QWidget *>{Joiner1, Joiner2, Keyword2, Keyword3})
            w->setEnabled(true);
        CodePanel->hide();
        Keyword1->setFocus();
    }
}

// With index -1 currentText() is empty, so a following SearchClick passes empty joiner texts.
void BankSearchPanel::clearJoiners()
{
    Joiner1->setCurrentIndex(-1);
    Joiner2->setCurrentIndex(-1);
}

void BankSearchPanel::clearResults()
{
    m_results->clear();
    TickList->clear();
    // Without a listed source AddClick falls back to the entry chosen in SourceBox. Clearing the
    // list emits no itemChanged, so the caption is renewed by hand.
    m_listed = BankSearch::NoSource;
    renewCaption();
}

void BankSearchPanel::showFound(const BankSearch::Found &found, BankSearch::Source source)
{
    m_results->setPlainText(found.text);
    {
        // Each item joins the list in its constructor, so setting its flags and check state would
        // emit itemChanged. TickListClick would then move the selection in the results text once
        // or more per id.
        const QSignalBlocker quiet(TickList);
        TickList->clear();
        for (int id : found.ids) {
            auto *entry = new QListWidgetItem(QString::number(id), TickList);
            entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
            entry->setCheckState(Qt::Unchecked);
        }
    }
    // Remembered because the user may change SourceBox before adding; the ids still belong to the
    // source that was searched.
    m_listed = source;
    renewCaption();
}

void BankSearchPanel::SearchClick()
{
    const auto source = BankSearch::Source(SourceBox->currentIndex());
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // paperId is a callback the page may leave unset, and an empty id is passed then. The wait
    // cursor covers just the search and is restored before a message box can open.
    const BankSearch::Found found = m_search.search(source, paperId ? paperId() : QString(),
                                                    {Keyword1->text(), Keyword2->text(), Keyword3->text(),
                                                     Joiner1->currentText(), Joiner2->currentText()});
    QGuiApplication::restoreOverrideCursor();
    if (found.keywordsCleared) {
        for (QLineEdit *keyword : {Keyword1, Keyword2, Keyword3})
            keyword->clear();
    }
    // The steps other than Done and Failed leave MyExamid as it was. ResultsDblClick passes it to
    // preparePicture.
    if (found.step == BankSearch::Done || found.step == BankSearch::Failed)
        MyExamid.clear();
    // Without a finished search the old results, ticks and m_listed stay in place.
    if (found.step != BankSearch::Done) {
        ShowMessageIfAny(found.message);
        return;
    }
    showFound(found, source);
    ShowMessageIfAny(found.message);
    emit operation(found.caption, found.detail);
    // Jumps to the first hit by its heading line: with 57 as the first id the text looked for is
    // "試題編號: 57". Focus moves only if that text is found.
    if (!found.ids.isEmpty() && m_results->selectFirst(QStringLiteral("試題編號: %1").arg(found.ids.first())))
        m_results->setFocus();
    emit listed();
}

void BankSearchPanel::DrawClick()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const BankSearch::Found found = m_search.draw(CodeEdit->text(), CategoryEdit->text(), DrawEdit->text());
    QGuiApplication::restoreOverrideCursor();
    if (found.step != BankSearch::Done) {
        ShowMessageIfAny(found.message);
        return;
    }
    // Emitted after the draw has succeeded, so a refused draw leaves the page's list of operations
    // alone.
    emit operationsCleared();
    showFound(found, BankSearch::SharedBank);
    DrawLabel->setText(found.countLabel);
    emit listed();
}

void BankSearchPanel::CodeCloseClick()
{
    CodePanel->hide();
    Joiner1->setEnabled(true);
    Joiner2->setEnabled(true);
    // This does not emit activated, so SourceChange does not run and the focus is not moved to
    // Keyword1.
    SourceBox->setCurrentIndex(BankSearch::NationalBank);
}

void BankSearchPanel::TickListClick(QListWidgetItem *entry)
{
    // Looks for the row's id in the results text and selects it there. An empty text or a null
    // entry skips the jump, but the caption is still renewed.
    if (entry && !m_results->toPlainText().isEmpty() && m_results->selectFirst(entry->text()))
        m_results->setFocus();
    renewCaption();
}

// Signals are blocked so that a long list does not trigger TickListClick for each row; the caller
// must call renewCaption afterwards.
void BankSearchPanel::tickAll(bool ticked)
{
    const QSignalBlocker quiet(TickList);
    for (int i = 0; i < TickList->count(); ++i)
        TickList->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// The parity of Checked decides, not the state of the boxes: the first double click ticks every
// row, the second unticks them, the third ticks them again.
void BankSearchPanel::TickListDblClick()
{
    ++Checked;
    tickAll(Checked % 2 == 1);
    renewCaption();
}

bool BankSearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TickList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        TickListDblClick();
        // Returning true consumes the double click, so the list does not process it as well.
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

// Treats the selected text as a question id, ticks its row if listed, and opens the picture viewer
// when the caret stands on a picture line. Text that is no number ends it at once.
void BankSearchPanel::ResultsDblClick()
{
    int n = 0;
    if (!BankSearch::number(m_results->selectedText(), &n))
        return;
    {
        // Ticking silently keeps TickListClick from moving the selection in the text the user has
        // just double-clicked.
        const QSignalBlocker quiet(TickList);
        for (int i = 0; i < TickList->count(); ++i) {
            QListWidgetItem *entry = TickList->item(i);
            if (entry->text() == QString::number(n)) {
                entry->setCheckState(Qt::Checked);
                TickList->setCurrentItem(entry);
            }
        }
    }
    renewCaption();
    if (!BankSearch::isPictureLine(m_results->caretLine()))
        return;
    QString failure;
    const bool found = m_search.preparePicture(n, MyExamid, &failure);
    ShowMessageIfAny(failure);
    if (found) {
        TFShowImg viewer(window());
        ShowModal(viewer);
    }
}

QVector<int> BankSearchPanel::tickedIds() const
{
    QVector<int> ids;
    for (int i = 0; i < TickList->count(); ++i) {
        // The row text was made with QString::number in showFound, so toInt gives the same id
        // back. The result keeps the list order.
        if (TickList->item(i)->checkState() == Qt::Checked)
            ids << TickList->item(i)->text().toInt();
    }
    return ids;
}

void BankSearchPanel::renewCaption()
{
    AddButton->setText(QStringLiteral("加入勾選題(%1)").arg(tickedIds().size()));
}

void BankSearchPanel::AddClick()
{
    const int chosen = SourceBox->currentIndex();
    // The source of the listed ids wins over the box. After a search in "國考題庫" and a switch to
    // "我的試題", the ticked ids are still added as national-bank items.
    const BankSearch::Source source = chosen < 0                         ? BankSearch::NoSource
                                      : m_listed != BankSearch::NoSource ? m_listed
                                                                         : BankSearch::Source(chosen);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const BankSearch::Added added = m_search.add(source, tickedIds());
    QGuiApplication::restoreOverrideCursor();
    ShowMessageIfAny(added.message);
    if (added.step != BankSearch::Done)
        return;
    // Kept before the ticks go, since renewCaption sets the count to 0. With three ticks the
    // operation is reported as "加入勾選題(3)".
    const QString caption = AddButton->text();
    tickAll(false);
    renewCaption();
    emit operation(caption, {});
    emit itemsAdded();
}
