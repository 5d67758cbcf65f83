/*
 * Brings the database up to date in a fixed order: the schema first, then what the exam row cache
 * installs, then the move of old passwords into hashes. The first step that fails ends the run
 * with its error, and later steps are not tried.
 */
#include "InitCommand.h"

#include "CommandOutput.h"
#include "Database.h"
#include "ExamRowCache.h"
#include "PasswordStore.h"
#include "SchemaBuilder.h"

namespace xumexam {

InitCommand::InitCommand(Database &database) : m_database(database) {}

bool InitCommand::ensureSchema(CommandOutput &output, QString *error, int *created)
{
    QSqlDatabase db;
    QStringList done;
    // The order of the test matters: the builder works on db, which is usable only once
    // connection() has succeeded.
    if (!m_database.connection(&db, error) || !SchemaBuilder(db, m_database.backend()).ensure(&done, error))
        return false;
    for (const QString &line : done)
        output.line(line);
    // The exam stamp moves with every write to the exam tables, whoever makes it.
    if (m_database.write(
            [this](QSqlDatabase &writer, QString *problem) {
                return ExamRowCache::install(writer, m_database.backend(), problem) ? WriteOutcome::Commit
                                                                                    : WriteOutcome::Failed;
            },
            error) != WriteOutcome::Commit)
        return false;
    // Passwords of a database from before the hashes move into them, once.
    int moved = 0;
    // moved is filled through the reference while write runs, so it is read only after the outcome
    // is known to be Commit.
    const WriteOutcome outcome = m_database.write(
        [&moved](QSqlDatabase &writer, QString *problem) {
            return PasswordStore::migrate(writer, &moved, problem) ? WriteOutcome::Commit
                                                                   : WriteOutcome::Failed;
        },
        error);
    if (outcome != WriteOutcome::Commit)
        return false;
    if (moved > 0)
        output.line(QStringLiteral("stored the passwords of %1 users as hashes").arg(moved));
    // Counts the schema lines only and is set only on full success. A run that just moves
    // passwords reports 0, and run() then prints "up to date".
    if (created)
        *created = int(done.size());
    return true;
}

int InitCommand::run(CommandOutput &output)
{
    QString error;
    int created = 0;
    if (!ensureSchema(output, &error, &created))
        return output.fail(error);
    const QString database = m_database.config().describe();
    output.line(created == 0 ? QStringLiteral("the schema of %1 is up to date").arg(database)
                             : QStringLiteral("the schema of %1 is ready").arg(database));
    return 0;
}

} // namespace xumexam
