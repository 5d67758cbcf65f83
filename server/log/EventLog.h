#pragma once

#include <QPair>
#include <QString>
#include <QVector>

namespace xumexam {

// One line per event the exam office asks about afterwards ("did 4100023 hand in, and when?"):
// the event's name, then key=value fields, a value with blanks, quotes or '=' in double quotes.
// The lines go to standard error (the journal under systemd), or to a file when one is named.
// No password, hash or parameter value is ever written: callers pass only what is listed here.
namespace EventLog {

using Fields = QVector<QPair<QString, QString>>;

// Appends the lines to path from now on instead of standard error; false with a message when
// the file cannot be opened.
bool writeToFile(const QString &path, QString *error);

void loginSucceeded(const QString &address, const QString &user, int role);
void loginFailed(const QString &address, const QString &user, const QString &reason);
void sessionEnded(const QString &address, const QString &user, int role);
void examEntered(const QString &address, const QString &user, const QString &exam);
// The exam office deleted a candidate's entry record, so the candidate may enter afresh.
void entryCleared(const QString &address, const QString &by, const QString &user, const QString &exam);
// The proctor let a candidate whose exam was interrupted back in, with that much extra time.
void reEntered(const QString &address, const QString &user, const QString &exam, const QString &minutes);
// The exam office granted extra time from the login form's panel.
void extensionGranted(const QString &address, const QString &by, const QString &user, const QString &exam,
                      const QString &minutes);
// One part of a hand-in (ExamCheck, ExamFillAnswer, ExamAnsScore, ExamScore) is committed.
void handInCommitted(const QString &address, const QString &user, const QString &exam, const QString &table,
                     int rows);
void refused(const QString &address, const QString &user, int role, const QString &statement,
             const QString &reason);

// Any other event, in the same form; warnings stand out in the journal (journalctl -p warning).
void write(const QString &event, const Fields &fields, bool warning = false);
// The line write() puts out, without the time stamp.
QString line(const QString &event, const Fields &fields);

} // namespace EventLog

} // namespace xumexam
