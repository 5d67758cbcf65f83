/*
 * Works out who of a course entered the exam and formats the result as tab-separated text. list
 * opens the enrolment and the log, keeps each student's earliest log time, looks the names up
 * student by student and passes the finished vector to counts and then to lines or enrolmentLines,
 * which depend on their arguments alone. list and studentDetails both open the shared CDSExamUser
 * with a statement of their own.
 */
#include "Attendance.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "ListedExams.h"
#include "statements/AdminStatements.h"
#include "statements/ShellStatements.h"
#include "text/Trim.h"

#include <QHash>

using namespace xumexam;

Attendance::Result Attendance::list()
{
    TCM1 &module = m_context.module;
    ClientDataSet &exam = *module.CDSXumexamid;
    Result result;
    // Failed stands until the listing is complete, so the early returns need not set it. With no
    // exam selected the message stays empty.
    result.step = Failed;
    if (!exam.isActive() || exam.isEmpty())
        return result;
    const int examid = exam.integer(QStringLiteral("examid"));
    ClientDataSet &courseUsers = *module.CDSExamCourseUser;
    ClientDataSet &log = *module.CDSExamLog;
    ClientDataSet &users = *module.CDSExamUser;
    QString failure;
    if (!DataSetSteps::openWith(courseUsers, QLatin1String(statements::ExamCourseUserOfCourseByUserid),
                                {Trim(exam.text(QStringLiteral("CourseID"))),
                                 Trim(exam.text(QStringLiteral("examyear"))),
                                 Trim(exam.text(QStringLiteral("Semester")))},
                                &failure) ||
        !DataSetSteps::openWith(log, QLatin1String(statements::ExamLogOfExam), {examid}, &failure)) {
        result.message = failure;
        return result;
    }
    QHash<QString, QDateTime> firstEntries;
    for (log.first(); !log.eof(); log.next()) {
        const QString userid = Trim(log.text(QStringLiteral("Userid")));
        const QDateTime at = log.value(QStringLiteral("logdate")).toDateTime();
        // contains is asked first because a student not yet in the hash has no time to compare
        // with. Rows at 09:05 and 09:01 leave 09:01, whatever their order.
        if (!firstEntries.contains(userid) || at < firstEntries.value(userid))
            firstEntries.insert(userid, at);
    }
    // Counts rows and not students: someone who entered three times adds three.
    const int logRows = log.recordCount();
    QVector<Student> enrolled;
    for (courseUsers.first(); !courseUsers.eof(); courseUsers.next()) {
        Student student;
        student.userid = Trim(courseUsers.text(QStringLiteral("userid")));
        // value gives an invalid QDateTime for a student without a log row, and this is what marks
        // him as absent from here on. Both sides use the trimmed id, or they would not meet.
        student.firstEntry = firstEntries.value(student.userid);
        enrolled << student;
    }
    // One query per student, made after the enrolment has been copied into the vector. The first
    // one that fails ends the whole listing.
    for (Student &student : enrolled) {
        if (!DataSetSteps::openWith(users, QLatin1String(statements::ExamUserById), {student.userid},
                                    &failure)) {
            result.message = failure;
            return result;
        }
        student.username = Trim(users.text(QStringLiteral("username")));
        student.name = student.username + QStringLiteral("(") + Trim(users.text(QStringLiteral("depname"))) +
                       QStringLiteral(")");
    }
    // Filled for both outcomes, so the caller has the figures even when nobody has entered.
    result.counts = counts(enrolled, logRows);
    if (logRows == 0) {
        result.step = NoEntries;
        result.message = QStringLiteral("該科目前尚無參加考試學生! \r\n該科修課人數如下:");
        result.lines = enrolmentLines(enrolled);
    } else {
        result.step = Listed;
        result.lines = lines(enrolled, logRows);
    }
    return result;
}

QString Attendance::studentDetails(const QString &selection)
{
    bool whole = false;
    const qlonglong userid = Trim(selection).toLongLong(&whole);
    ClientDataSet &users = *m_context.module.CDSExamUser;
    QString failure;
    // The order of the tests matters: a selection that is empty or no whole number is turned down
    // before anything is queried. The number is turned back into text for the query, so "00512"
    // asks for "512".
    if (!whole ||
        !DataSetSteps::openWith(users, QLatin1String(statements::ExamUserForOffice),
                                {QString::number(userid)}, &failure) ||
        users.isEmpty())
        return {};
    return QStringLiteral("考生姓名: ") + Trim(users.text(QStringLiteral("username"))) +
           QStringLiteral(" | 系所: ") + Trim(users.text(QStringLiteral("depname"))) +
           QStringLiteral("\r\n") + QStringLiteral("Email: ") + Trim(users.text(QStringLiteral("email")));
}

Attendance::Counts Attendance::counts(const QVector<Student> &enrolled, int logRows)
{
    Counts counts;
    counts.enrolled = enrolled.size();
    counts.logRows = logRows;
    // Looks at enrolled students only; a log row of someone outside the course does not count as
    // present.
    for (const Student &student : enrolled)
        counts.present += student.firstEntry.isValid() ? 1 : 0;
    counts.extraLogs = qAbs(logRows - counts.enrolled);
    // The loop adds at most one per student, so present cannot exceed enrolled: 30 enrolled and 28
    // present give 2.
    counts.absent = qAbs(counts.enrolled - counts.present);
    return counts;
}

QStringList Attendance::lines(const QVector<Student> &enrolled, int logRows)
{
    const Counts c = counts(enrolled, logRows);
    QStringList lines{
        QStringLiteral("應考: %1\t登入紀錄: %2\t到考: %3").arg(c.enrolled).arg(c.logRows).arg(c.present),
        QStringLiteral("多次登入紀錄: %1\t缺考: %2").arg(c.extraLogs).arg(c.absent),
        QStringLiteral("學號\t姓名(系所)\t出席\t登入考試時間")};
    for (const Student &student : enrolled) {
        // Both texts hold the mark, a tab and then the time or its placeholder, which keeps them
        // under the last two headings.
        const QString attended = student.firstEntry.isValid()
                                     ? QStringLiteral(" √ \t") + ListedExams::dateTimeText(student.firstEntry)
                                     : QStringLiteral(" X \tXXXX-XX-XX-XX-XX-XX ");
        // The id is padded on the left to 10 characters; a longer one is not cut and shifts its
        // line.
        lines << student.userid.rightJustified(10) + QLatin1Char('\t') + student.name + QLatin1Char('\t') +
                     attended;
    }
    return lines;
}

QStringList Attendance::enrolmentLines(const QVector<Student> &enrolled)
{
    QStringList lines{QStringLiteral("該科修課人數: %1").arg(enrolled.size())};
    // The department is left out here: username is used and not name.
    for (const Student &student : enrolled)
        lines << student.userid.rightJustified(18) + QLatin1Char('\t') + student.username;
    return lines;
}
