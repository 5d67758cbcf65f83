/*
 * Builds the choice lists and converts between list positions and stored values by arithmetic
 * alone. Labels and conversions share the same steps, 30 minutes for slots and 10 for durations,
 * so a change to one must be made in the other.
 */
#include "ExamSettingLists.h"

namespace ExamSettingLists {

namespace {

constexpr int kFirstSlotMinutes = 8 * 60;
constexpr int kSlotCount = 27;
constexpr int kShortestDuration = 30;

int durationCount(bool custom)
{
    return custom ? 16 : 10;
}

} // namespace

const QStringList &examTypes()
{
    static const QStringList types = [] {
        QStringList all{QStringLiteral("期中考"), QStringLiteral("期末考")};
        for (const QString &prefix :
             {QStringLiteral("Block"), QStringLiteral("平時考"), QStringLiteral("練習")}) {
            for (int i = 1; i <= 18; ++i)
                all << prefix + QString::number(i);
        }
        return all;
    }();
    return types;
}

const QStringList &timeSlots()
{
    static const QStringList entries = [] {
        QStringList all;
        // Entry 3 gives 8 + 1 and 30 * 1, so "9:30"; the zero fill turns the minute 0 into "00".
        for (int i = 0; i < kSlotCount; ++i)
            all << QStringLiteral("%1:%2").arg(8 + i / 2).arg(30 * (i % 2), 2, 10, QLatin1Char('0'));
        return all;
    }();
    return entries;
}

QStringList durations(bool custom)
{
    QStringList all;
    for (int j = 0; j < durationCount(custom); ++j)
        all << QStringLiteral("%1 分").arg(durationMinutes(j));
    return all;
}

QDateTime slotDateTime(const QDate &date, int slotIndex)
{
    if (slotIndex < 0 || slotIndex >= kSlotCount)
        return {};
    return QDateTime(date, QTime(8 + slotIndex / 2, 30 * (slotIndex % 2)));
}

int slotIndexOf(const QDateTime &stored)
{
    // 10:45 lies 165 minutes after 8:00 and falls in slot 5, which is 10:30. The sign needs its
    // own test below, because 7:50 gives -10 / 30, which truncates to 0.
    const int minutes = stored.time().hour() * 60 + stored.time().minute() - kFirstSlotMinutes;
    const int index = minutes / 30;
    return minutes < 0 || index >= kSlotCount ? -1 : index;
}

int durationMinutes(int durationIndex)
{
    return kShortestDuration + 10 * durationIndex;
}

int durationIndexOf(int examtime, bool custom)
{
    // Rounds down: 45 minutes shows as entry 1, "40 分". A stored 130 is entry 10, valid only in
    // the custom list.
    const int index = (examtime - kShortestDuration) / 10;
    return examtime < kShortestDuration || index >= durationCount(custom) ? -1 : index;
}

} // namespace ExamSettingLists
