#pragma once

#include <QDateTime>
#include <QStringList>

// The choice lists of the exam-setting area and how a choice becomes a stored value and back.
namespace ExamSettingLists {

// "期中考", "期末考", "Block1".."Block18", "平時考1".."平時考18", "練習1".."練習18".
const QStringList &examTypes();
// "8:00", "8:30", ..., "21:00".
const QStringList &timeSlots();
// "30 分" in steps of 10: to "120 分" for a main-course exam, to "180 分" for a custom one.
QStringList durations(bool custom);

// The date at the slot's time; an invalid date-time for a slot outside the list.
QDateTime slotDateTime(const QDate &date, int slotIndex);
// The slot a stored date-time falls in; -1 when it lies outside the list.
int slotIndexOf(const QDateTime &stored);
int durationMinutes(int durationIndex);
// The entry a stored duration shows as; -1 when it lies outside the list.
int durationIndexOf(int examtime, bool custom);

} // namespace ExamSettingLists
