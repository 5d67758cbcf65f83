#pragma once

#include <QString>
#include <QVariant>

// A student as the checking finds him in two kinds of column: the hand-in keeps the id as a
// number in the choice and blank rows and as typed in the score and essay rows, so an id with a
// leading zero ("0912345") is 912345 in the first. Both forms are matched by their digits.
struct StudentId
{
    QString text; // as typed: shown and used for text columns
    QString name;

    // The value for the integer columns (ExamCheck, ExamFillAnswer).
    qint64 number() const { return text.toLongLong(); }
    // A value read from either kind of column is this student.
    bool matches(const QVariant &value) const;

    // The student of an integer column's value, with the id as typed when one of typedIds has the
    // same digits.
    static StudentId fromNumber(const QVariant &value, const QString &name, const QStringList &typedIds);
};
