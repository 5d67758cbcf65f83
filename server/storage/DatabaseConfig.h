#pragma once

#include "Backend.h"

#include <QString>

namespace xumexam {

// Where the server keeps its data: "sqlite:PATH" or "postgresql://USER[:PASSWORD]@HOST[:PORT]/NAME"
// (a "host" query item may name a unix-socket folder instead of the URL's host).
struct DatabaseConfig
{
    Backend backend = Backend::Sqlite;
    QString path;
    QString host;
    int port = 5432;
    QString name;
    QString user;
    QString password;

    static bool parse(const QString &location, DatabaseConfig *config, QString *error);
    // The location without its password, for messages.
    QString describe() const;
};

} // namespace xumexam
