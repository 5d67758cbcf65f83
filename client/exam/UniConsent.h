#pragma once

#include <QDialog>

// Exam selection, consent and start: the papers open for the user now, the checks before a
// candidate may take one, the rules, the entry record, the paper's pictures, the countdown, and
// the exam office's re-entry of an interrupted candidate. Opens the exam session.
class TFConsent : public QDialog
{
    Q_OBJECT
public:
    explicit TFConsent(QWidget *parent = nullptr);
    ~TFConsent() override;
};
