#pragma once

#include "Backend.h"
#include "TableDef.h"

#include <QStringList>
#include <QVector>

namespace xumexam {

enum class StatementKind
{
    Select,
    Insert,
    Update,
    Delete
};

// A client statement made ready for one backend.
struct TranslatedStatement
{
    StatementKind kind = StatementKind::Select;
    // Backend SQL with positional '?' placeholders.
    QString sql;
    // For each placeholder, in order: the client's parameter name (without the colon; a name
    // used twice appears twice) and the column it is compared with or assigned to (nullptr
    // when the statement does not tie it to one column).
    QStringList paramNames;
    QVector<const FieldDef *> paramFields;
    // For each name: -1 when it has a placeholder of its own, else the number of the JSON-array
    // placeholder that carries it with the other parameters of its IN list (the names of one
    // list follow each other). Only long lists on SQLite are carried so.
    QVector<int> paramLists;
};

// Checks a client statement against the provider's table and translates the T-SQL forms the
// client uses (TOP n, NEWID(), case-insensitive names, LIKE without regard to case) for a backend.
class StatementTranslator
{
public:
    StatementTranslator(Backend backend, const TableDef &table);

    // One SELECT whose outer FROM names only the provider's table; subqueries may read other
    // tables of the catalogue. A final ordering by the row id is added so the same query
    // returns the same order again.
    bool translateQuery(const QString &command, TranslatedStatement *out, QString *error) const;
    // One INSERT, UPDATE or DELETE on the provider's table.
    bool translateCommand(const QString &command, TranslatedStatement *out, QString *error) const;

private:
    Backend m_backend;
    const TableDef &m_table;
};

} // namespace xumexam
