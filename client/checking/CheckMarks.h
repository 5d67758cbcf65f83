#pragma once

#include <QString>

// How checking marks a paper again: a blank's line against its key line, and a choice against
// its key after a key correction. Both compare trimmed and with ASCII letters in upper case;
// other letters are compared as they are.
namespace CheckMarks {

// The key line of blank k, labelled as the answer list labels the student's line.
QString keyLine(int blank, const QString &key);
// The blank label takes part in the comparison, so an extra space after it is wrong.
bool fillRight(const QString &studentLine, const QString &keyLine);
bool choiceRight(const QString &key, const QString &answer);

} // namespace CheckMarks
