#pragma once

#include "UseCaseContext.h"

#include <QGroupBox>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The special-symbol panel of the authoring forms ("特殊符號"): the read-only symbol table, the
// link "其它符號" to the installation's symbol page, and a close button.
class SymbolPanel : public QGroupBox
{
    Q_OBJECT
public:
    SymbolPanel(UseCaseContext context, QWidget *parent);

    QPlainTextEdit *Memo;
    QPushButton *CloseButton; // "關閉"
    QLabel *LinkLabel;        // "其它符號"

    void LinkClick();

private:
    UseCaseContext m_context;
};
