/*
 * Measures whether a form's controls fit a given screen. layOut brings the form to its final
 * geometry; offScreenControls then walks all its descendants, picks those a user would read or
 * work, and compares each with the area left visible by the screen and its parents. Call layOut
 * first, or the positions measured may be stale.
 */
#include "ScreenFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>

namespace xumexam {

namespace {

// What a user reads or works: the composite controls count as one, whatever they are made of.
bool isControl(const QWidget *widget)
{
    // A label without text is not counted, so an empty placeholder cannot be reported.
    return qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QAbstractScrollArea *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QAbstractSlider *>(widget) || qobject_cast<const QProgressBar *>(widget) ||
           qobject_cast<const QGroupBox *>(widget) ||
           (qobject_cast<const QLabel *>(widget) && !static_cast<const QLabel *>(widget)->text().isEmpty());
}

// Inside a control of its own (a combo box's edit, a scroll area's content): not judged apart.
bool insideControl(const QWidget *widget, const QWidget &form)
{
    // A group box is not among these parents: it is judged itself, and so are the controls in it.
    for (const QWidget *parent = widget->parentWidget(); parent && parent != &form;
         parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(parent) || qobject_cast<const QComboBox *>(parent) ||
            qobject_cast<const QAbstractSpinBox *>(parent))
            return true;
    }
    return false;
}

QString nameOf(const QWidget *widget)
{
    // The most telling name wins; a label's text is cut to 20 characters to keep the report
    // readable, and the class name is the last resort.
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
        button && !button->text().isEmpty())
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text().left(20);
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className());
}

QRect rectIn(const QWidget *widget, const QWidget &form)
{
    return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
}

} // namespace

void ScreenFit::fitToCaption(QAbstractButton &button)
{
    // One font height of room on each side of the text. An explicit minimum takes the place of the
    // style's own minimum hint, which lets a layout make the button narrower than usual.
    button.setMinimumWidth(button.fontMetrics().horizontalAdvance(button.text()) +
                           2 * button.fontMetrics().height());
}

void ScreenFit::layOut(QWidget &form, QSize screen)
{
    // What a shown or hidden panel asked of the layout first, as the event loop would.
    QApplication::processEvents();
    // Width and height are limited separately: 1200 x 700 on a 1024 x 768 screen becomes 1024 x
    // 700.
    form.resize(form.size().boundedTo(screen));
    if (QLayout *layout = form.layout())
        layout->activate();
    // Delivers the resize and layout events this caused, so nested widgets have their places
    // before they are measured.
    QApplication::processEvents();
}

QStringList ScreenFit::offScreenControls(const QWidget &form, QSize screen)
{
    QStringList found;
    if (form.width() > screen.width() || form.height() > screen.height())
        found << QStringLiteral("%1 is %2 x %3").arg(nameOf(&form)).arg(form.width()).arg(form.height());
    const QRect shown = form.rect() & QRect(QPoint(0, 0), screen);
    for (const QWidget *widget : form.findChildren<QWidget *>()) {
        // isVisibleTo asks whether the widget would show if the form did, so a form not yet shown
        // can be checked too.
        if (widget->isWindow() || !widget->isVisibleTo(&form) || !isControl(widget) ||
            insideControl(widget, form))
            continue;
        // Starts from the part of the form on the screen and shrinks with each parent, since a
        // parent cuts off whatever reaches beyond it.
        QRect clip = shown;
        for (const QWidget *parent = widget->parentWidget(); parent && parent != &form;
             parent = parent->parentWidget())
            clip &= rectIn(parent, form);
        const QRect rect = rectIn(widget, form);
        // Partly visible is not enough: on a screen 1024 wide, a control at x 1000 with width 40
        // is reported. So is one squeezed to no size at all.
        if (rect.isEmpty() || !clip.contains(rect))
            found << QStringLiteral("%1 (%2, %3, %4 x %5)")
                         .arg(nameOf(widget))
                         .arg(rect.x())
                         .arg(rect.y())
                         .arg(rect.width())
                         .arg(rect.height());
    }
    return found;
}

} // namespace xumexam
