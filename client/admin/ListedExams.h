#pragma once

#include "UseCaseContext.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

// An exam as the day's listing and printout show it, with the number of its items of each kind.
struct ListedExam
{
    int examid = 0;
    QString examyear;
    QString semester;
    QString teacher;
    QString coursename;
    QDateTime examdate;
    QString examtime;
    QString examidkey;
    int choiceItems = 0;
    int fillKeys = 0;
    int essayItems = 0;
};

namespace ListedExams {

// The rows of CDSXumexamid with their item counts; false, with why in failure, when a count
// could not be read.
bool read(const UseCaseContext &context, QVector<ListedExam> *exams, QString *failure);

// "<date> <title>電腦測驗各科試題資訊"
QString titleLine(const QDate &day, const QString &institutionTitle);
// How dates and date-times are written in the listings.
QString dateText(const QDate &day);
QString dateTimeText(const QDateTime &at);

} // namespace ListedExams
