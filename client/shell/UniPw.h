#pragma once

#include <QDialog>

// Password change: the user's own, and a student's for the exam office.
class TFPw : public QDialog
{
    Q_OBJECT
public:
    explicit TFPw(QWidget *parent = nullptr);
};
