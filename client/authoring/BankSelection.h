#pragma once

#include <QString>
#include <QStringList>

// One paper of the national-exam bank, as the bank input's selection bar names it, and the
// entries of that bar that need no data.
struct BankSelection
{
    QString dept;
    int year = 0;
    QString course; // empty: the department has no subject
    QString type;

    // The twelve years from ten before the academic year to one after, ascending.
    static QStringList years(int examYear);
    // "第1試"/"第2試" for the licensing departments, "高等1"/"高等2" otherwise.
    static QStringList types(const QString &dept);
    // "Block1" to "Block25".
    static QStringList chapters();
};
