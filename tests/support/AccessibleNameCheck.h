#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>

namespace xumexam::test {

// The controls of form that a user types in, chooses from or presses and that have no accessible
// name, each as its class and object name. The boxes and lists inside a combo box or spin box
// are named by that control.
inline QStringList unnamedControls(const QWidget &form)
{
    QStringList unnamed;
    for (QWidget *widget : form.findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget) ||
                             qobject_cast<QAbstractItemView *>(widget) || qobject_cast<QComboBox *>(widget) ||
                             qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QTextEdit *>(widget) ||
                             qobject_cast<QPlainTextEdit *>(widget);
        bool part = false;
        for (const QObject *up = widget->parent(); up && !part; up = up->parent())
            part = qobject_cast<const QComboBox *>(up) || qobject_cast<const QAbstractSpinBox *>(up);
        if (control && !part && widget->accessibleName().isEmpty())
            unnamed << QStringLiteral("%1 %2").arg(widget->metaObject()->className(), widget->objectName());
    }
    return unnamed;
}

} // namespace xumexam::test
