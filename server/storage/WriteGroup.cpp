/*
 * Gathers write jobs from several threads into shared transactions. run() queues a pointer to a
 * record on the caller's stack; a caller that finds no commit under way takes the whole queue and
 * runs it, while the others sleep until their record is done. m_lock guards the queue and flags
 * but is released during the database work, so new jobs can queue for the next group.
 */
#include "WriteGroup.h"

#include "Database.h"

namespace xumexam {

WriteGroup::WriteGroup(Database &database) : m_database(database) {}

WriteOutcome WriteGroup::run(const WriteJob &job, QString *problem)
{
    Pending mine;
    mine.job = &job;
    std::unique_lock<std::mutex> lock(m_lock);
    m_waiting << &mine;
    while (!mine.done) {
        if (m_committing) {
            m_finished.wait(lock);
            continue;
        }
        // Nobody is committing: this thread runs everything waiting, its own job among it.
        m_committing = true;
        QVector<Pending *> group;
        group.swap(m_waiting);
        lock.unlock();
        commitTogether(group);
        lock.lock();
        // Set under the lock: a waiter that sees done returns and its record goes with its stack,
        // so no record may be touched once the lock is released.
        for (Pending *pending : group)
            pending->done = true;
        m_committing = false;
        m_finished.notify_all();
    }
    *problem = mine.problem;
    return mine.outcome;
}

void WriteGroup::commitTogether(const QVector<Pending *> &group)
{
    QSqlDatabase db;
    QString problem;
    const auto failAll = [&group](const QString &why) {
        for (Pending *pending : group) {
            pending->outcome = WriteOutcome::Failed;
            pending->problem = why;
        }
    };
    if (!m_database.connection(&db, &problem) || !m_database.beginWrite(db, &problem)) {
        failAll(problem);
        return;
    }
    for (Pending *pending : group) {
        bool kept = Database::run(db, QStringLiteral("SAVEPOINT job"), &problem);
        if (kept) {
            pending->outcome = (*pending->job)(db, &pending->problem);
            // ROLLBACK TO undoes the job's work but leaves the savepoint open, so a RELEASE has to
            // follow before the next job opens its own.
            kept = pending->outcome == WriteOutcome::Commit
                       ? Database::run(db, QStringLiteral("RELEASE SAVEPOINT job"), &problem)
                       : Database::run(db, QStringLiteral("ROLLBACK TO SAVEPOINT job"), &problem) &&
                             Database::run(db, QStringLiteral("RELEASE SAVEPOINT job"), &problem);
        }
        if (!kept) {
            // SQLite gave up the whole transaction (a full disk, an I/O error): nothing of it stands.
            Database::run(db, QStringLiteral("ROLLBACK"), nullptr);
            failAll(problem);
            return;
        }
    }
    if (!Database::run(db, QStringLiteral("COMMIT"), &problem)) {
        Database::run(db, QStringLiteral("ROLLBACK"), nullptr);
        // Jobs already rolled back keep their own outcome and message, since the failed commit
        // took nothing from them.
        for (Pending *pending : group) {
            if (pending->outcome == WriteOutcome::Commit) {
                pending->outcome = WriteOutcome::Failed;
                pending->problem = problem;
            }
        }
    }
}

} // namespace xumexam
