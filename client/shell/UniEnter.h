#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The login form, the program's main form.
class TFEnter : public QWidget
{
    Q_OBJECT
public:
    explicit TFEnter(QWidget *parent = nullptr);

    QLineEdit *Edit1;     // "學/職號: "
    QLineEdit *MEdit1;    // "密碼: "
    QPushButton *BitBtn1; // "登入"
    // Login: runs as if "登入" was pressed with the boxes' texts.
    void BitBtn1Click();
};

extern TFEnter *FEnter;
