#pragma once

#include "TableDef.h"

namespace xumexam {

// Every table, field, type and width of the data model, written once. The server creates its
// schema from it; the client's datasets take their persistent fields from it.
class Catalogue
{
public:
    static const QVector<TableDef> &tables();
    // Lookups ignore the case of ASCII letters, as the client's statements do (see sameName).
    static const TableDef *table(const QString &name);
    static const TableDef *tableForProvider(const QString &provider);
    static QStringList providers();
    // Tables only the server uses (sessions, password hashes): created with the schema, never
    // named by a statement or a provider.
    static const QVector<TableDef> &serverTables();
    static const TableDef *serverTable(const QString &name);
};

} // namespace xumexam
