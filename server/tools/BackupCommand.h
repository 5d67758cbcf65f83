#pragma once

class QString;

namespace xumexam {

class CommandOutput;
class Database;

// `backup FILE`: a consistent copy of an SQLite database, taken while the server may be
// serving. PostgreSQL has its own tools for that (pg_dump).
class BackupCommand
{
public:
    explicit BackupCommand(Database &database);

    int run(const QString &target, CommandOutput &output);

private:
    Database &m_database;
};

} // namespace xumexam
