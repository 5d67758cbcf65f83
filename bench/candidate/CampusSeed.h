#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <QVector>

namespace xumexam::bench {

// The exam an exam-day run plays: one course with its students, and an open exam of choice
// items (some with pictures of the demo's size, 225 KB bitmaps), a fill-in passage and essay questions.
struct CampusExam
{
    int examid = 0;
    qint64 code = 0; // the exam code the exam office types for a re-entry
    int items = 0;
    int blanks = 0;
    int essays = 0;
};

// Seeds a campus through the server's wire, as an installation's import would: the students
// with one password drawn for the run, their course and enrolment, and exams on demand. The
// calls carry the server's service key, since no one is logged in yet.
class CampusSeed
{
public:
    CampusSeed(QString host, int port, QString serviceKey);

    // Students firstUserid .. firstUserid + count - 1, all enrolled in the course; false with error.
    bool seedStudents(int firstUserid, int count, QString *error);
    // An exam of the course starting at start (wall clock of the server); examid chosen by the caller.
    bool seedExam(int examid, const QDateTime &start, CampusExam *exam, QString *error, int items = Items);
    // Rows of any table through its provider, in packets as the client's applies send them.
    bool insert(const char *provider, const QVector<QVariantMap> &rows, QString *error);
    QString password() const { return m_password; }
    int year() const { return m_year; }
    int semester() const { return m_semester; }
    // A password of twelve letters, drawn anew for each call.
    static QString drawPassword();

    static constexpr int Items = 100;
    static constexpr int PictureItems = 3;
    static constexpr int Blanks = 5;
    static constexpr int Essays = 3;

private:
    QString m_host;
    int m_port;
    QString m_serviceKey;
    QString m_password;
    int m_year = 0;
    int m_semester = 0;
};

} // namespace xumexam::bench
