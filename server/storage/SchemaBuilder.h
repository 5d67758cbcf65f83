#pragma once

#include "Backend.h"
#include "TableDef.h"

#include <QSqlDatabase>
#include <QStringList>

namespace xumexam {

// Creates what is missing of the catalogue's schema: tables, columns added since, keys and
// indexes. Never drops or changes what is there, so it is safe on every start.
class SchemaBuilder
{
public:
    SchemaBuilder(QSqlDatabase db, Backend backend);

    // Fills done with one line per created table, column or index.
    bool ensure(QStringList *done, QString *error);

    static QString quoted(const QString &name);

private:
    bool ensureTable(const TableDef &table, QStringList *done, QString *error);
    QString columnDefinition(const FieldDef &field, bool isKey) const;
    QString hiddenRowIdDefinition(const QString &name) const;
    QStringList existingColumns(const QString &table) const;

    QSqlDatabase m_db;
    Backend m_backend;
};

} // namespace xumexam
