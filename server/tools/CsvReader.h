#pragma once

#include <QStringList>
#include <QVector>

namespace xumexam {

// One record of a CSV file and the line it starts on.
struct CsvRecord
{
    int line = 0;
    QStringList fields;
};

// Splits CSV text as RFC 4180 writes it: comma-separated fields, double quotes around a field
// that holds commas, quotes or line breaks, a quote inside one doubled. Line ends may be CRLF,
// LF or CR; empty lines are skipped.
class CsvReader
{
public:
    // False at the first malformed line, with that line's number and what is wrong with it.
    static bool read(const QString &text, QVector<CsvRecord> *records, int *errorLine, QString *error);
};

} // namespace xumexam
