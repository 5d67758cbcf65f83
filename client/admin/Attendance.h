#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

// "考生應試": who of the selected exam's course entered it.
class Attendance
{
public:
    enum Step
    {
        Listed,    // lines: the counts, the heading, one line per enrolled student
        NoEntries, // message first, then lines: the enrolment only
        Failed,
    };
    struct Student
    {
        QString userid;
        QString name; // "username(depname)"
        QString username;
        QDateTime firstEntry; // invalid when he has no log row
    };
    struct Counts
    {
        int enrolled = 0;  // 應考
        int logRows = 0;   // 登入紀錄
        int present = 0;   // 到考
        int extraLogs = 0; // 多次登入紀錄
        int absent = 0;    // 缺考
    };
    struct Result : Outcome<Step>
    {
        Counts counts;
        QStringList lines;
    };

    explicit Attendance(UseCaseContext context) : m_context(context) {}

    // The exam on CDSXumexamid's current row.
    Result list();

    // What a double-clicked student id in the listing shows; empty for a selection that is no
    // whole number or a user who is not there.
    QString studentDetails(const QString &selection);

    static Counts counts(const QVector<Student> &enrolled, int logRows);
    static QStringList lines(const QVector<Student> &enrolled, int logRows);
    static QStringList enrolmentLines(const QVector<Student> &enrolled);

private:
    UseCaseContext m_context;
};
