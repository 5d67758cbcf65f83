#pragma once

#include <QDateTime>
#include <QString>

namespace xumexam {

// Date-time text as users, filters and imported files write it, as a wall-clock value; invalid
// when it is none. Blanks around the text are ignored. Accepted: ISO 8601 ("2024-02-01",
// "2024-02-01 09:05:30.250", "2024-02-01T09:05Z"; a zone is dropped, not converted) and the
// year, month and day with one or two digits, separated by "/" or "-", optionally followed by
// H:mm or H:mm:ss ("2024/2/1 9:05").
QDateTime dateTimeFromText(const QString &text);

// A date-time as the program writes it for its users where no other form is set, whatever the
// machine's locale: "2024/10/15 09:00:00"; empty for an invalid value.
QString dateTimeText(const QDateTime &value);

} // namespace xumexam
