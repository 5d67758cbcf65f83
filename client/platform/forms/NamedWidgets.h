#pragma once

#include <QPushButton>
#include <QString>

// Controls made with their object names, the names the forms' handlers are known by in tests.
template <typename Widget> Widget *named(const QString &objectName, QWidget *parent)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(objectName);
    return widget;
}

inline QPushButton *namedButton(const QString &caption, const QString &objectName, QWidget *parent)
{
    auto *button = named<QPushButton>(objectName, parent);
    button->setText(caption);
    return button;
}
