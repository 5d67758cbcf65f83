#pragma once

#include <QPlainTextEdit>

// A text box of the exam paper that tells when the user double-clicked in it, after the word
// under the mouse was selected, and when a mouse button was released, after the selection was made.
class PaperTextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit PaperTextBox(QWidget *parent = nullptr);

    QString selectedText() const;
    // The line of the caret.
    QString caretLine() const;
    // Selects the first occurrence of text; false when there is none.
    bool selectFirst(const QString &text);
    // The text's colour, as the choice highlights use it.
    void setTextColour(const QColor &colour);
    QColor textColour() const;

Q_SIGNALS:
    void doubleClicked();
    void mouseReleased();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
