#pragma once

#include <QCborArray>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace xumexam {

// A student's paper handed in on the server: the answers as they stood at the hand-in, kept in
// the server's table xumhandin. Until then no key of the exam reaches the student's session and
// no hand-in row is taken; from then on no backup row is.
namespace HandInFreeze {

struct Answers
{
    QHash<qint64, QString> choices; // by item id
    QHash<qint64, QString> blanks;  // by blank number, the answer-list line as shown
};

// The exam and the answers of a hand-in call's arguments (the exam, the choices by item id, the
// blanks by number); false when they are not of that shape.
bool fromArguments(const QCborArray &args, qint64 *exam, Answers *answers);

// Freezes the answers; a paper handed in already keeps the answers of its first hand-in.
bool freeze(QSqlDatabase &db, qint64 exam, const QString &user, const Answers &answers, const QDateTime &at,
            QString *problem);
// The frozen answers, *found false when the paper is not handed in.
bool read(QSqlDatabase &db, qint64 exam, const QString &user, Answers *answers, bool *found,
          QString *problem);

} // namespace HandInFreeze

} // namespace xumexam
