#include "ExamAccess.h"

#include "Catalogue.h"
#include "Database.h"
#include "RehearsalExam.h"
#include "SchemaBuilder.h"
#include "StorageValue.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

namespace xumexam::ExamAccess {

namespace {

// The first row of sql, or none; false when the database fails.
bool first(QSqlDatabase &db, const QString &sql, const QVariantList &values, QVariantList *row,
           QString *problem)
{
    row->clear();
    PreparedQuery query = Database::prepare(db, sql, problem);
    if (!query.isValid() || !query.exec(values, problem))
        return false;
    if (query->next()) {
        for (int i = 0; i < query->record().count(); ++i)
            *row << query->value(i);
    }
    return true;
}

// The user as the column of that table stores it; false when no value of it can be the user
// (a user id that is no number, for a column of numbers).
bool userIn(const char *table, const char *column, const QString &user, QVariant *stored)
{
    const TableDef *def = Catalogue::table(QString::fromLatin1(table));
    const FieldDef *field = def ? def->field(QString::fromLatin1(column)) : nullptr;
    QString ignored;
    return field && storedValue(user, *field, stored, &ignored);
}

// Whether the user has a row of that exam in the table.
bool hasRow(QSqlDatabase &db, const char *table, qint64 exam, const QString &user, const QString &more,
            bool *found, QString *problem)
{
    *found = false;
    QVariant stored;
    if (!userIn(table, "userid", user, &stored))
        return true;
    QVariantList row;
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE \"examid\" = ? AND \"userid\" = ?%2")
                            .arg(SchemaBuilder::quoted(QString::fromLatin1(table)), more);
    if (!first(db, sql, {exam, stored}, &row, problem))
        return false;
    *found = !row.isEmpty();
    return true;
}

} // namespace

Verdict creator(QSqlDatabase &db, qint64 exam, const QString &user, QString *problem)
{
    QVariantList row;
    if (!first(db, QStringLiteral("SELECT \"creatorid\" FROM \"xumexamid\" WHERE \"examid\" = ?"), {exam},
               &row, problem))
        return Verdict::Failed;
    if (row.isEmpty())
        return Verdict::NoSuchExam;
    bool isNumber = false;
    const qlonglong id = user.trimmed().toLongLong(&isNumber);
    return isNumber && !row.first().isNull() && row.first().toLongLong() == id ? Verdict::Allowed
                                                                               : Verdict::Refused;
}

Verdict candidate(QSqlDatabase &db, qint64 exam, const QString &user, QString *problem)
{
    QVariantList row;
    if (!first(db,
               QStringLiteral(
                   "SELECT \"isopen\", \"examinf\", \"courseid\" FROM \"xumexamid\" WHERE \"examid\" = ?"),
               {exam}, &row, problem))
        return Verdict::Failed;
    if (row.isEmpty())
        return Verdict::NoSuchExam;
    if (exam == RehearsalExam::Examid)
        return Verdict::Allowed;
    // Open to all, or to those enrolled in its course, as the consent form lets them choose it.
    if (row.at(0).toInt() == 1) {
        if (row.at(1).toInt() != 1)
            return Verdict::Allowed;
        QVariant stored;
        QVariantList enrolled;
        if (userIn("ExamCourseUser", "userid", user, &stored)) {
            if (!first(
                    db,
                    QStringLiteral("SELECT 1 FROM \"examcourseuser\" WHERE \"seqno\" = ? AND \"userid\" = ?"),
                    {row.at(2).toString().trimmed(), stored}, &enrolled, problem))
                return Verdict::Failed;
            if (!enrolled.isEmpty())
                return Verdict::Allowed;
        }
    }
    // A candidate who started it (a paper version chosen, an entry record) or handed it in keeps
    // it also once the exam is closed: the re-entry, the hand-in and the review.
    bool found = false;
    for (const auto &[table, more] :
         {std::pair{"ExamOrderSequence", QString()}, std::pair{"ExamLog", QString()},
          std::pair{"ExamScore", QStringLiteral(" AND \"examcategory\" = 1")}}) {
        if (!hasRow(db, table, exam, user, more, &found, problem))
            return Verdict::Failed;
        if (found)
            return Verdict::Allowed;
    }
    return Verdict::Refused;
}

} // namespace xumexam::ExamAccess
