/*
 * Lays out a read-only symbol table above a link and a close button, with the panel as parent and
 * so owner of its widgets. The link's target is a mere placeholder: clicking it raises
 * linkActivated, which LinkClick turns into a call to SymbolPage::open.
 */
#include "SymbolPanel.h"

#include "SpecialSymbols.h"
#include "SymbolPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

SymbolPanel::SymbolPanel(UseCaseContext context, QWidget *parent)
    : QGroupBox(QStringLiteral("特殊符號"), parent), Memo(new QPlainTextEdit(this)),
      CloseButton(new QPushButton(QStringLiteral("關閉"), this)),
      LinkLabel(new QLabel(QStringLiteral("<a href=\"#\">其它符號</a>"), this)), m_context(context)
{
    Memo->setObjectName(QStringLiteral("SymbolMemo"));
    Memo->setAccessibleName(QStringLiteral("特殊符號"));
    Memo->setReadOnly(true);
    Memo->setPlainText(SpecialSymbols::text());
    CloseButton->setObjectName(QStringLiteral("SymbolClose"));
    CloseButton->setAccessibleName(QStringLiteral("關閉特殊符號"));
    LinkLabel->setObjectName(QStringLiteral("SymbolLink"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(LinkLabel);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    // Closing hides the panel without destroying it, so the owning form can show it again with
    // show().
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(LinkLabel, &QLabel::linkActivated, this, &SymbolPanel::LinkClick);
}

// The result of open is ignored, so a page address it rejects makes the click do nothing.
void SymbolPanel::LinkClick()
{
    SymbolPage::open(m_context);
}
