/*
 * Builds the entries of the selection bar as string lists without keeping state; the paper types
 * come from PracticeLength.
 */
#include "BankSelection.h"

#include "PracticeLength.h"

QStringList BankSelection::years(int examYear)
{
    QStringList list;
    // Both ends are included: 114 gives "104" up to "115".
    for (int year = examYear - 10; year <= examYear + 1; ++year)
        list << QString::number(year);
    return list;
}

QStringList BankSelection::types(const QString &dept)
{
    // The practice offers the same paper types of a department.
    return PracticeLength::examTypes(dept);
}

QStringList BankSelection::chapters()
{
    QStringList list;
    for (int block = 1; block <= 25; ++block)
        list << QStringLiteral("Block%1").arg(block);
    return list;
}
