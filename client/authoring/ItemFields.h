#pragma once

#include <QString>

// The texts of the item edit panel, as typed.
struct ItemFields
{
    QString question, choicea, choiceb, choicec, choiced, answer, category, score, isimage;
};
