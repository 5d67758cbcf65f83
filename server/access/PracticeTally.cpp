/*
 * Keeps a tally of points in xumpractice, one row per user and bank row: count fills it from an
 * applied packet, earned adds it up and clear empties it. All three work on the caller's
 * connection and commit nothing themselves, so the caller's transaction decides what stays. Each
 * trims the user id, so they meet the same rows.
 */
#include "PracticeTally.h"

#include "Database.h"

#include <algorithm>
#include <functional>
#include <QSet>

namespace xumexam::PracticeTally {

bool count(QSqlDatabase &db, const QString &user, const QVector<Change> &changes, const ApplyReply &reply,
           QString *problem)
{
    // RowError::change is an index into changes, so refused changes are skipped by position.
    QSet<int> refused;
    for (const RowError &error : reply.errors)
        refused.insert(error.change);
    for (int i = 0; i < changes.size(); ++i) {
        const Change &change = changes[i];
        if (change.kind != ChangeKind::Modify || refused.contains(i))
            continue;
        // The packet's fields carry the catalogue's spelling by now (ChangePacket).
        const qint64 row = change.oldValues.value(QStringLiteral("id")).toLongLong();
        // Naming the field is enough for a miss; its value is not read.
        const bool missed = change.newValues.contains(QStringLiteral("Wrongn"));
        PreparedQuery points = Database::prepare(
            db, QStringLiteral("SELECT \"score\" FROM \"naexam\" WHERE \"id\" = ?"), problem);
        if (!points.isValid() || !points.exec({row}, problem))
            return false;
        // A bank row that is gone or has a negative score earns 0.
        const double earned = !missed && points->next() ? std::max(0.0, points->value(0).toDouble()) : 0;
        // Deleting before inserting lets the latest outcome replace the earlier one: 2 points
        // earned, then a miss, leaves 0.
        PreparedQuery forget = Database::prepare(
            db, QStringLiteral("DELETE FROM \"xumpractice\" WHERE \"userid\" = ? AND \"naexamid\" = ?"),
            problem);
        if (!forget.isValid() || !forget.exec({user.trimmed(), row}, problem))
            return false;
        PreparedQuery keep = Database::prepare(
            db,
            QStringLiteral(
                "INSERT INTO \"xumpractice\" (\"userid\", \"naexamid\", \"earned\") VALUES (?, ?, ?)"),
            problem);
        if (!keep.isValid() || !keep.exec({user.trimmed(), row, earned}, problem))
            return false;
    }
    return true;
}

bool earned(QSqlDatabase &db, const QString &user, double *total, QString *problem)
{
    *total = 0;
    PreparedQuery query = Database::prepare(
        db, QStringLiteral("SELECT \"earned\" FROM \"xumpractice\" WHERE \"userid\" = ?"), problem);
    if (!query.isValid() || !query.exec({user.trimmed()}, problem))
        return false;
    QVector<double> rows;
    while (query->next())
        rows << query->value(0).toDouble();
    // Largest first, so rows beyond LargestPaper drop the smallest points: 130 rows of 2 points
    // give 200, not 260.
    std::sort(rows.begin(), rows.end(), std::greater<double>());
    for (int i = 0; i < rows.size() && i < LargestPaper; ++i)
        *total += rows[i];
    return true;
}

bool clear(QSqlDatabase &db, const QString &user, QString *problem)
{
    PreparedQuery query =
        Database::prepare(db, QStringLiteral("DELETE FROM \"xumpractice\" WHERE \"userid\" = ?"), problem);
    return query.isValid() && query.exec({user.trimmed()}, problem);
}

} // namespace xumexam::PracticeTally
