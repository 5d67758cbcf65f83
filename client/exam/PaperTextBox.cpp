/*
 * Adds selection helpers, a text colour and two mouse signals to a plain text edit. Both handlers
 * let the base class act first, so a slot that calls selectedText() or caretLine() sees the new
 * state.
 */
#include "PaperTextBox.h"

#include <QTextBlock>

PaperTextBox::PaperTextBox(QWidget *parent) : QPlainTextEdit(parent) {}

QString PaperTextBox::selectedText() const
{
    // The selection marks line breaks with the paragraph separator.
    return textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QString PaperTextBox::caretLine() const
{
    // A block is a whole paragraph, so a wrapped line is returned in full.
    return textCursor().block().text();
}

bool PaperTextBox::selectFirst(const QString &text)
{
    // Searches from the top of the document, ignoring case, wherever the caret is.
    const QTextCursor found = document()->find(text);
    if (found.isNull())
        return false;
    setTextCursor(found);
    return true;
}

void PaperTextBox::setTextColour(const QColor &colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, colour);
    setPalette(palette);
}

QColor PaperTextBox::textColour() const
{
    return palette().color(QPalette::Text);
}

void PaperTextBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void PaperTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    emit mouseReleased();
}
