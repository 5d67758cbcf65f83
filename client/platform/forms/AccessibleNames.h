#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace xumexam {

// Screen readers, keyboard users and whatever drives a form from outside find a control by its
// accessible name: its caption, or the text of the label that names it.
namespace AccessibleNames {

// The label names control: it becomes the label's buddy, and the label's text, without the
// blanks and colon that end it, the control's accessible name.
void label(QLabel *label, QWidget *control);
// A label for control, placed in the control's parent, that names it.
QLabel *captionFor(const QString &text, QWidget *control);
// Every button of form still without a name takes its caption.
void nameButtonsByCaption(QWidget *form);

} // namespace AccessibleNames

} // namespace xumexam
