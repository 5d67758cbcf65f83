#pragma once

#include "StudentId.h"

#include <QDateTime>
#include <QString>

// An exam as the checking lists it, with the parts it has.
struct CheckedExam
{
    int examid = 0;
    QString text; // the list's entry
    QString course;
    QString type;
    int year = 0;
    int semester = 0;
    QDateTime date;
    int minutes = 0;
    bool choice = false;
    bool fill = false;
    bool essay = false;
};

// Which paper the checking reads: one student's of one exam, in a school year and semester.
struct PaperKey
{
    int examid = 0;
    StudentId student;
    int year = 0;
    int semester = 0;
};
