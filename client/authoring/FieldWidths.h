#pragma once

#include <QPair>
#include <QString>
#include <QVector>

// Texts typed for a table's columns are refused when longer than the column, before anything is
// written, rather than cut on assignment.
namespace FieldWidths {

struct Entry
{
    QString field;   // the column, as the catalogue names it
    QString caption; // what the form calls it
    QString text;
};

// "「題目」最多 1000 字，目前 1003 字!" for the first text too long for its column; empty when all fit.
QString overLong(const QString &table, const QVector<Entry> &entries);

} // namespace FieldWidths
