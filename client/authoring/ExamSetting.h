#pragma once

#include <QDate>
#include <QString>

// What the teacher chose in the setting area for a new exam; -1 and empty texts are choices not
// made yet.
struct ExamSetting
{
    QString courseSerial;
    QString courseName;
    QString examType;
    QDate date;
    int slotIndex = -1;
    int durationIndex = -1;
    int year = -1;     // custom exams
    int semester = -1; // custom exams
    // "考選擇", "考填充", "考問答", "Email試卷", "考題核對": -1 unselected, 0 "否", 1 "是".
    int choiceQuiz = -1;
    int fillQuiz = -1;
    int ansQuiz = -1;
    int email = -1;
    int examCheck = -1;
};
