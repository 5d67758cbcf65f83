#pragma once

#include <QStringList>

namespace xumexam {

struct TableDef;

// What `import` loads: departments, users, courses, enrolment and practice subjects. Each is a
// table of the catalogue and the columns that tell its rows apart when a file gives no id.
struct ImportKind
{
    QString name;
    const TableDef *table = nullptr;
    QStringList naturalKey;
    QString roleColumn; // a column that must hold a role from 1 to 5 (users)

    // By kind name or table name, ignoring case; null when there is none.
    static const ImportKind *find(const QString &name);
    static QStringList names();

    // The columns that find the stored row of a file's row: the table's own id where the file
    // has that column, else the natural key.
    QStringList keyFor(const QStringList &columns) const;
};

} // namespace xumexam
