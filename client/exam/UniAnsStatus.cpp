/*
 * Builds a window that shows a paper's answers in a numbered grid and a list, and reports the item
 * picked there. The constructor makes the cells from a layout, showSheet fills the list, and
 * showCell sets the answers in the cells one at a time. A click on a number and a choice in the
 * list both end in choose, which hides the sheet and then emits itemChosen. Hiding emits
 * sheetHidden, so a form connected through follow is back on top before it shows the item.
 */
#include "UniAnsStatus.h"

#include "AnswerSheet.h"
#include "forms/AccessibleNames.h"
#include "forms/WindowStyle.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace xumexam;

TFAnswer *FAnswer = nullptr;

namespace {

const QColor kNumberBlue(0x00, 0x00, 0xff);

QFont sheetFont(int pointSize, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("微軟正黑體"), QStringLiteral("Noto Sans CJK TC")});
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// Changes one role in a copy of the label's palette, so its other colours stay as they are.
void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

TFAnswer::TFAnswer(QWidget *parent) : TFAnswer(AnswerSheet::examLayout(), parent) {}

TFAnswer::TFAnswer(const AnswerSheet::Layout &sheet, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1(new QLabel(QStringLiteral("全數答題瀏覽"), this)), ComboBox1(new QComboBox(this)),
      BitBtn1(new QPushButton(QStringLiteral("關    閉"), this)), m_layout(sheet)
{
    setObjectName(sheet.objectName);
    setWindowTitle(sheet.caption);
    setFixedSize(sheet.clientSize);

    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    for (int k = 1; k <= sheet.cells(); ++k) {
        // k counts from 1, so k - 1 gives the row by division and the column by remainder: if
        // Columns were 10, item 23 would stand in row 2, column 2, both from 0.
        const int row = (k - 1) / AnswerSheet::Columns;
        auto *cell = new QFrame(this);
        if (sheet.coloured) {
            // Without this the frame would not paint the row colour set in its palette.
            cell->setAutoFillBackground(true);
            QPalette palette = cell->palette();
            palette.setColor(QPalette::Window, AnswerSheet::rowColour(row + 1));
            cell->setPalette(palette);
        }
        cell->setFrameStyle(QFrame::Box | QFrame::Plain);
        auto *number = new QLabel(QStringLiteral("[%1]").arg(k), cell);
        number->setObjectName(QStringLiteral("NumberLabel%1").arg(k));
        number->setFont(sheetFont(10, true));
        number->setAlignment(Qt::AlignCenter);
        number->setCursor(Qt::PointingHandCursor);
        // Clicked like a button, so named like one: by its caption.
        number->setAccessibleName(number->text());
        // A QLabel has no clicked signal, so the dialog watches its mouse events in eventFilter.
        number->installEventFilter(this);
        auto *answer = new QLabel(cell);
        answer->setObjectName(QStringLiteral("AnswerLabel%1").arg(k));
        answer->setFont(sheetFont(12, true));
        answer->setAlignment(Qt::AlignCenter);
        auto *cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(1, 1, 1, 1);
        cellLayout->setSpacing(0);
        cellLayout->addWidget(number);
        cellLayout->addWidget(answer);
        grid->addWidget(cell, row, (k - 1) % AnswerSheet::Columns);
        // Appended in the order of k, which is what lets numberLabel and answerLabel look up k -
        // 1.
        m_numbers << number;
        m_answers << answer;
    }

    Label1->setFont(sheetFont(14, true));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFont(sheetFont(16));
    ComboBox1->setMaxVisibleItems(15);
    AccessibleNames::label(Label1, ComboBox1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    AccessibleNames::nameButtonsByCaption(this);
    // activated comes only from the user's own choice, even of the item already selected, so
    // filling the list in code never causes a jump.
    connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, &TFAnswer::ComboBox1Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TFAnswer::BitBtn1Click);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label1);
    bottom->addWidget(ComboBox1, 1);
    bottom->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(grid, 1);
    layout->addLayout(bottom);
    clearCells();
}

void TFAnswer::clearCells()
{
    // The labels need no null check here, as the constructor made exactly one pair for each k in
    // this range.
    for (int k = 1; k <= m_layout.cells(); ++k) {
        answerLabel(k)->clear();
        setTextColour(numberLabel(k), palette().color(QPalette::WindowText));
    }
}

void TFAnswer::showCell(int k, const QString &answer, const QString &mark)
{
    QLabel *label = answerLabel(k);
    // The lookup gives null for a k outside the grid, so items beyond the last cell are left out.
    if (!label)
        return;
    label->setText(AnswerSheet::cellText(answer, mark));
    if (m_layout.coloured)
        setTextColour(label, AnswerSheet::cellColour(answer, mark));
}

void TFAnswer::showSheet(const QStringList &answers, const QStringList &marks, int current)
{
    if (const QScreen *screen = this->screen())
        move((screen->geometry().width() - width()) / 2, 10);
    m_itemCount = int(answers.size());
    const QSignalBlocker blocker(ComboBox1);
    ComboBox1->clear();
    for (int k = 1; k <= m_itemCount; ++k) {
        // The loop runs to the number of answers; a shorter list of marks gives empty marks for
        // the rest.
        ComboBox1->addItem(AnswerSheet::listEntry(k, answers.at(k - 1), marks.value(k - 1)));
        QLabel *number = numberLabel(k);
        if (number && m_layout.coloured)
            setTextColour(number, kNumberBlue);
    }
    ComboBox1->setCurrentIndex(current);
    WindowStyle::setStayOnTop(this, true);
    show();
}

void TFAnswer::open(const ExamPaper &paper, int current, int answered)
{
    showSheet(paper.answersInOrder(), paper.marksInOrder(), current);
    // Only the current item's cell is refreshed, so the other cells show what earlier showItemCell
    // or showCell calls put there.
    showItemCell(paper, current);
    setWindowTitle(AnswerSheet::caption(answered));
    raise();
    activateWindow();
}

void TFAnswer::showItemCell(const ExamPaper &paper, int index)
{
    // An index of -1, as a drop-down without a selection gives, has no cell.
    if (index >= 0)
        showCell(index + 1, paper.answerAt(index), paper.markAt(index));
}

bool TFAnswer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // A watched object that is no number label gives index -1 and so k = 0, and the event goes
        // on to the dialog.
        const int k = int(m_numbers.indexOf(qobject_cast<QLabel *>(watched))) + 1;
        if (k > 0) {
            NumberLabelClick(k);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFAnswer::follow(QWidget *form, QComboBox *itemSelector, const std::function<void()> &showItem,
                      QWidget *marker)
{
    // With form as the context object, the connection ends when the form is destroyed, while the
    // sheet lives on. Each form should call follow once, since a second call would handle every
    // choice twice.
    connect(this, &TFAnswer::itemChosen, form, [itemSelector, showItem](int index) {
        itemSelector->setCurrentIndex(index);
        showItem();
    });
    connect(this, &TFAnswer::sheetHidden, form, [form, marker] {
        marker->hide();
        WindowStyle::setStayOnTop(form, true);
    });
}

void TFAnswer::NumberLabelClick(int k)
{
    Questionid = k - 1;
    // A number without an item changes Questionid but leaves the sheet open: with 80 items,
    // clicking [81] sets 80 and stops here.
    if (Questionid < m_itemCount)
        choose(Questionid);
}

void TFAnswer::ComboBox1Change()
{
    if (ComboBox1->currentIndex() >= 0)
        choose(ComboBox1->currentIndex());
}

void TFAnswer::BitBtn1Click()
{
    hide();
}

void TFAnswer::choose(int index)
{
    // Hidden before the signal, because hideEvent must put the form in front before the item is
    // shown.
    hide();
    Q_EMIT itemChosen(index);
}

void TFAnswer::hideEvent(QHideEvent *event)
{
    // The sheet gives up its place on top before sheetHidden lets the form claim it.
    WindowStyle::setStayOnTop(this, false);
    QDialog::hideEvent(event);
    Q_EMIT sheetHidden();
}
