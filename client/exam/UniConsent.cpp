#include "UniConsent.h"

TFConsent::TFConsent(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FConsent"));
}

TFConsent::~TFConsent() = default;
