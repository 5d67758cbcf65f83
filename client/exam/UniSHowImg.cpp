#include "UniSHowImg.h"

#include <QLabel>

TFShowImg::TFShowImg(QWidget *parent) : QDialog(parent), Image1(new QLabel(this))
{
    setObjectName(QStringLiteral("FShowImg"));
}

void TFShowImg::FormActivate() {}

void TFShowImg::Image1DblClick()
{
    close();
}

void TFShowImg::FormClose() {}
