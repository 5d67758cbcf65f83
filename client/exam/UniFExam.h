#pragma once

#include <QDialog>

// The exam session: the paper of one attempt with its multiple-choice, fill-in and essay pages.
// rehearsal: the rehearsal exam, which is not timed from its scheduled start.
class TFQuestion : public QDialog
{
    Q_OBJECT
public:
    explicit TFQuestion(bool rehearsal, QWidget *parent = nullptr);
    ~TFQuestion() override;
};

extern TFQuestion *FQuestion;
