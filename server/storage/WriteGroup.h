#pragma once

#include "WriteJob.h"

#include <condition_variable>
#include <mutex>
#include <QVector>

namespace xumexam {

class Database;

// SQLite has one writer, and with full sync every commit waits for the disk: a room of
// workstations sending backup packets would queue for one fsync each. Jobs that arrive while a
// commit is under way therefore wait for it and then go together into the next transaction,
// which the first of them runs for all. Each job runs in its own savepoint, so one that is
// refused or fails is undone alone and the others still commit; and no job's caller returns
// before the commit that holds its work is on disk.
class WriteGroup
{
public:
    explicit WriteGroup(Database &database);

    WriteOutcome run(const WriteJob &job, QString *problem);

private:
    struct Pending
    {
        const WriteJob *job = nullptr;
        WriteOutcome outcome = WriteOutcome::Failed;
        QString problem;
        bool done = false;
    };

    // One transaction for the group, on the calling thread's connection.
    void commitTogether(const QVector<Pending *> &group);

    Database &m_database;
    std::mutex m_lock;
    std::condition_variable m_finished;
    QVector<Pending *> m_waiting;
    bool m_committing = false;
};

} // namespace xumexam
