#pragma once

#include <QString>
#include <QVector>

// The string literals of a C++ source as the compiler reads them: adjacent pieces joined into one,
// comments, character literals and raw strings skipped or read for what they are, so a quote in
// any of them cannot shift the reading of the rest.
struct SourceLiteral
{
    int line; // of the first piece
    QString text;
};

QVector<SourceLiteral> sourceLiterals(const QString &source);
