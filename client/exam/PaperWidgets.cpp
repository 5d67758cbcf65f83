/*
 * Builds and styles the Qt widgets that the paper forms are put together from. The widgets are
 * created with a parent, so Qt deletes them with it and callers hold plain pointers they must not
 * outlive. makeBand gives its frame a horizontal layout, and the functions that add to a band
 * append to that layout from left to right, so they need a frame that has one. No signals are
 * connected here; that is left to the forms.
 */
#include "PaperWidgets.h"

#include "forms/AccessibleNames.h"
#include "PaperTextBox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace PaperWidgets {

QFont paperFont(int pointSize)
{
    QFont font;
    // The second family serves where the first is not installed.
    font.setFamilies({QStringLiteral("微軟正黑體"), QStringLiteral("Noto Sans CJK TC")});
    font.setPointSize(pointSize);
    return font;
}

void setReadingFont(QWidget *box)
{
    box->setFont(paperFont(12));
}

void fill(QWidget *widget, const QColor &colour)
{
    // A child widget normally lets its parent's background show through, so the palette colour
    // alone would not be seen.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

QFrame *makeBand(QWidget *parent, const QRect &geometry)
{
    auto *band = new QFrame(parent);
    band->setGeometry(geometry);
    auto *layout = new QHBoxLayout(band);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(6);
    return band;
}

QPushButton *makeButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    // Qt makes push buttons inside a dialog auto-default, and Enter could then press one of them.
    button->setAutoDefault(false);
    return button;
}

namespace {

void describe(QPushButton *button, const QString &tip)
{
    // Without a tip the accessible name stays unset, and screen readers fall back on the button's
    // caption.
    if (tip.isEmpty())
        return;
    button->setToolTip(tip);
    button->setAccessibleName(tip);
}

} // namespace

NavigationGroup makeNavigation(QWidget *parent, const NavigationCaptions &captions)
{
    NavigationGroup group;
    group.frame = new QFrame(parent);
    auto *layout = new QHBoxLayout(group.frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    group.first = makeButton(captions.first, group.frame);
    group.prior = makeButton(captions.prior, group.frame);
    group.next = makeButton(captions.next, group.frame);
    group.last = makeButton(captions.last, group.frame);
    // An empty caption leaves a null pointer here, which the loop below skips and callers must
    // check for.
    group.cancel = captions.cancel.isEmpty() ? nullptr : makeButton(captions.cancel, group.frame);
    describe(group.first, captions.firstTip);
    describe(group.last, captions.lastTip);
    for (QPushButton *button : {group.first, group.prior, group.next, group.last, group.cancel})
        if (button)
            layout->addWidget(button);
    return group;
}

QLabel *makeValue(QWidget *parent)
{
    auto *value = new QLabel(parent);
    QFont font = value->font();
    font.setBold(true);
    value->setFont(font);
    return value;
}

QLabel *addCaptionedValue(QFrame *band, const QString &caption)
{
    // The value is made before its caption because captionFor needs the widget it describes; the
    // order of the addWidget calls still puts the caption on the left.
    QLabel *value = makeValue(band);
    band->layout()->addWidget(xumexam::AccessibleNames::captionFor(caption, value));
    band->layout()->addWidget(value);
    return value;
}

QComboBox *addHeaderSelector(QFrame *band, const QString &caption, int width)
{
    auto *selector = new QComboBox(band);
    // Neither Tab nor a click moves the keyboard focus here, so it stays with the widget that had
    // it.
    selector->setFocusPolicy(Qt::NoFocus);
    selector->setFixedWidth(width);
    band->layout()->addWidget(xumexam::AccessibleNames::captionFor(caption, selector));
    band->layout()->addWidget(selector);
    return selector;
}

void showOneEntry(QComboBox *selector, const QString &entry)
{
    // Clearing and adding both change the current index, so slots connected to it may run during
    // this call.
    selector->clear();
    selector->addItem(entry);
    selector->setCurrentIndex(0);
}

PaperTextBox *makeReadOnlyText(QWidget *parent)
{
    auto *box = new PaperTextBox(parent);
    box->setReadOnly(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setReadingFont(box);
    return box;
}

QFrame *makeMarkSelector(QWidget *parent, QButtonGroup *group)
{
    auto *selector = new QFrame(parent);
    selector->setObjectName(QStringLiteral("MarkSelector"));
    selector->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto *marks = new QHBoxLayout(selector);
    marks->setContentsMargins(6, 0, 6, 0);
    marks->addWidget(new QLabel(QStringLiteral("輔助作答註記"), selector));
    group->setObjectName(QStringLiteral("RadioGroup1"));
    const QStringList entries = {QStringLiteral("▲"), QStringLiteral("●"), QStringLiteral("■"),
                                 QStringLiteral("不註記")};
    // A button's id is its position in entries, so "▲" is 0 and "不註記" is 3, the value of
    // PaperNavigation::NoMarkEntry. Reordering the list would break that match.
    for (int i = 0; i < entries.size(); ++i) {
        auto *entry = new QRadioButton(entries.at(i), selector);
        group->addButton(entry, i);
        marks->addWidget(entry);
    }
    return selector;
}

void checkButton(QButtonGroup *group, int index)
{
    // An index without a button, such as the -1 that stands for no selection, gives null here and
    // goes on to the unchecking below.
    if (QAbstractButton *button = group->button(index)) {
        button->setChecked(true);
        return;
    }
    if (QAbstractButton *checked = group->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for that one call and then restored.
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

} // namespace PaperWidgets
