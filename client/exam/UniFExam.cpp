#include "UniFExam.h"

TFQuestion *FQuestion = nullptr;

TFQuestion::TFQuestion(bool rehearsal, QWidget *parent) : QDialog(parent)
{
    Q_UNUSED(rehearsal);
    setObjectName(QStringLiteral("FQuestion"));
    FQuestion = this;
}

TFQuestion::~TFQuestion()
{
    if (FQuestion == this)
        FQuestion = nullptr;
}
