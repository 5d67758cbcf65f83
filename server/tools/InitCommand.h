#pragma once

class QString;

namespace xumexam {

class CommandOutput;
class Database;

// `init`: creates or upgrades the schema of the configured database. It only adds what is
// missing, so it is safe to run again and after every upgrade of the server.
class InitCommand
{
public:
    explicit InitCommand(Database &database);

    // Creates what is missing and prints one line per table or column created.
    bool ensureSchema(CommandOutput &output, QString *error, int *created = nullptr);
    int run(CommandOutput &output);

private:
    Database &m_database;
};

} // namespace xumexam
