/*
 * Copies the configured SQLite database into a new file with VACUUM INTO and reports the size of
 * the copy. The checks on backend, source and target come before the connection is opened, and a
 * refusal returns the status that output.fail() gives.
 */
#include "BackupCommand.h"

#include "CommandOutput.h"
#include "Database.h"
#include "DriverFailure.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace xumexam {

BackupCommand::BackupCommand(Database &database) : m_database(database) {}

int BackupCommand::run(const QString &target, CommandOutput &output)
{
    const DatabaseConfig &config = m_database.config();
    if (config.backend == Backend::Postgres) {
        return output.fail(QStringLiteral("backup copies SQLite databases only; back up %1 with pg_dump "
                                          "(see docs/operations.md)")
                               .arg(config.describe()));
    }
    // Opening a missing database would create an empty one and back that up.
    if (!QFileInfo::exists(config.path))
        return output.fail(QStringLiteral("there is no database %1").arg(config.path));
    const QFileInfo copy(target);
    // VACUUM INTO itself accepts an existing file if it is empty; this check refuses that too, and
    // says so in plainer words than the driver.
    if (copy.exists())
        return output.fail(QStringLiteral("%1 exists; give a new file").arg(copy.absoluteFilePath()));

    QSqlDatabase db;
    QString error;
    if (!m_database.connection(&db, &error))
        return output.fail(error);
    // VACUUM INTO reads one snapshot, so writers that go on meanwhile do not tear the copy.
    QSqlQuery query(db);
    // The target is bound as a value, so a quote in the path needs no escaping.
    bool copied = query.prepare(QStringLiteral("VACUUM INTO ?"));
    if (copied) {
        // The absolute path is used here and in the messages, so the name reported is that of the
        // file written.
        query.addBindValue(copy.absoluteFilePath());
        copied = query.exec();
    }
    if (!copied)
        return output.fail(
            QStringLiteral("cannot write the backup to %1: %2")
                .arg(copy.absoluteFilePath(),
                     DriverFailure::fileWriteReason(copy.absoluteFilePath(), query.lastError())));
    output.line(QStringLiteral("backed up %1 to %2 (%3 bytes)")
                    .arg(config.describe(), copy.absoluteFilePath())
                    .arg(QFileInfo(copy.absoluteFilePath()).size()));
    return 0;
}

} // namespace xumexam
