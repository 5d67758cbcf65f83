/*
 * Ties labels and buttons to accessible names, for single controls through label and captionFor
 * and for a whole form through nameButtonsByCaption.
 */
#include "forms/AccessibleNames.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>

namespace xumexam::AccessibleNames {

void label(QLabel *label, QWidget *control)
{
    // Covers the full-width colon of Chinese captions as well as the ASCII one.
    static const QRegularExpression ending(QStringLiteral("[\\s:：]+$"));
    label->setBuddy(control);
    control->setAccessibleName(label->text().trimmed().remove(ending));
}

QLabel *captionFor(const QString &text, QWidget *control)
{
    // The control needs its parent before this call, since the caption takes the same one and is
    // deleted with it.
    auto *caption = new QLabel(text, control->parentWidget());
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(caption, control);
    return caption;
}

void nameButtonsByCaption(QWidget *form)
{
    // Searches nested widgets too, so it belongs after the form is built; a later change of
    // caption does not update the name.
    for (QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
        if (button->accessibleName().isEmpty())
            button->setAccessibleName(button->text());
    }
}

} // namespace xumexam::AccessibleNames
