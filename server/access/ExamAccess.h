#pragma once

#include <QSqlDatabase>
#include <QString>

namespace xumexam {

// Which exams a user may work on, as the database holds them: a teacher the exams they created
// (the exam's creatorid, as the forms list them), a student those the consent form would offer
// them, that they have started or handed in.
namespace ExamAccess {

enum class Verdict
{
    NoSuchExam,
    Allowed,
    Refused,
    Failed // the database failed; the problem says how
};

Verdict creator(QSqlDatabase &db, qint64 exam, const QString &user, QString *problem);
Verdict candidate(QSqlDatabase &db, qint64 exam, const QString &user, QString *problem);

} // namespace ExamAccess

} // namespace xumexam
