#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

struct UseCaseContext;

namespace xumexam {
class RemoteConnection;
}

// The exam office's live view of one exam: every enrolled candidate (and anyone else who entered)
// with where he is in the exam. Each refresh reads every table once for the whole exam, never
// once per candidate, so 2,000 candidates cost the server a handful of statements.
namespace ExamMonitor {

enum class State
{
    NotEntered, // 未登入: no entry record, the entry window still open
    Answering,  // 作答中
    HandedIn,   // 已交卷
    Absent,     // 缺考: no entry record and the entry window is over
};
QString stateText(State state);

// The exam row as the monitor needs it.
struct Exam
{
    int examid = 0;
    QString courseId, year, semester; // trimmed, as the enrolment stores them
    QString coursename, examtype;
    QDateTime start;
    int minutes = 0;
    int examidkey = 0;
};

// One candidate's facts as the tables hold them.
struct Candidate
{
    QString userid;
    QString name;
    bool enrolled = false;
    QString address;  // the latest login's workstation address on the exam's day
    QDateTime entry;  // ExamLog.logdate; invalid without an entry record
    QDateTime handIn; // ExamScore.CreateDate; invalid before the hand-in
    int answered = 0; // items, blanks and essays with an answer backed up
    QDateTime lastBackup;
    int extension = 0; // granted minutes not yet taken by the session (an ExamDelay row with the exam's code)
};

// What the refreshes of one exam read so far, so that each reads only what changed since the one
// before it: the enrolment once, the logins and backups stored since, each candidate's answers
// counted again when a backup of his came.
struct Tally
{
    enum Table
    {
        Choices,
        Blanks,
        Essays,
        Tables
    };
    struct Answers
    {
        int count = 0; // positions with an answer
        QDateTime last;
    };
    struct Login
    {
        qint64 id = 0;
        QString address;
    };
    int examid = 0;
    bool read = false; // false: the next refresh reads everything
    QStringList enrolled;
    QHash<QString, QString> names; // by candidate
    QHash<QString, Login> logins;  // by candidate
    QHash<QString, Answers> answers[Tables];
    // Rows above since are read again; newest is the highest row number seen. A row a slow
    // transaction stores below the newest still arrives at the refresh after.
    qint64 since[Tables + 1] = {};
    qint64 newest[Tables + 1] = {}; // the last: the login track
};

// What one refresh read: the server's clock and the facts, by candidate id.
struct Reading
{
    bool ok = false;
    QString failure;
    QDateTime serverTime;
    Exam exam;
    QVector<Candidate> candidates; // ordered by id
};

// One row of the view.
struct Row
{
    QString userid, name;
    State state = State::NotEntered;
    QString address;
    QDateTime entry;
    int answered = 0;
    QDateTime lastBackup;
    bool backupLate = false; // answering and the last backup more than two minutes old
    int extension = 0;
    int minutesLeft = -1; // -1: not shown (handed in, absent)
};

struct Counts
{
    int notEntered = 0, answering = 0, handedIn = 0, absent = 0;
};

// Minutes after the start when no one may enter any longer, and the age a backup is late at.
constexpr int EntryWindowMinutes = 30;
constexpr int LateBackupSeconds = 120;

// The exams of the server's today, for the monitor's picker.
struct ListedExam
{
    int examid = 0;
    QString text; // "[examid] [coursename] [examtype] HH:mm"
};
struct Listing
{
    bool ok = false;
    QString failure;
    QVector<ListedExam> exams;
};
Listing examsOfToday(const UseCaseContext &context);

// Reads the exam through connection, the backups since the tally's last refresh; a tally of
// another exam starts again. Runs on any thread: the connection and the tally are the caller's
// alone while it runs.
Reading read(xumexam::RemoteConnection &connection, int examid, Tally *tally);

QVector<Row> rows(const Reading &reading);
Counts counts(const QVector<Row> &rows);
// "未登入 3  作答中 10  已交卷 2  缺考 1"
QString countsText(const Counts &counts);
// The rows whose id or name contains text (without regard to case); all for an empty text.
bool matches(const Row &row, const QString &text);

} // namespace ExamMonitor
