#pragma once

#include <QDialog>

// The main menu: the functions of the user's role, the version check, the track rows, logout.
class TFManu : public QDialog
{
    Q_OBJECT
public:
    explicit TFManu(QWidget *parent = nullptr);
};

extern TFManu *FManu;
