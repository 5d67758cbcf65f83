#pragma once

#include <QString>
#include <QStringList>

// One multiple-choice item of a paper, as its row was read when the paper was loaded.
struct PaperItem
{
    int id = 0;
    QString key; // Answer
    double points = 0;
    int picture = 0; // isimage; below 1: none
    QString question;
    QStringList choices; // A to D
};
