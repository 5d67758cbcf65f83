#pragma once

#include "UniAnsStatus.h"

// The practice's answer sheet "國考練習答案欄頁面": the exam's sheet with 8 rows of 10 cells and
// no colours. One window for the whole run, made at start-up beside the exam's sheet; the
// practice session resets it at its creation.
class TFNaAnswer : public TFAnswer
{
    Q_OBJECT
public:
    explicit TFNaAnswer(QWidget *parent = nullptr);
};

extern TFNaAnswer *FNaAnswer;
