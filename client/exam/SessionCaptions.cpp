/*
 * Turns session values into the texts shown on the exam pages. The functions keep no state and
 * depend only on their arguments, and the overloads and timeLeft build on the simpler functions so
 * that the wording stays the same.
 */
#include "SessionCaptions.h"

namespace SessionCaptions {

namespace {

QString timeOfDay(const QDateTime &value)
{
    return value.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

QString examTimes(const QDateTime &start, int durationMinutes)
{
    // The smaller of the duration and 30 minutes: from 09:00, a 20 minute paper gives 09:20 and a
    // 50 minute one 09:30.
    const QDateTime earliest = start.addSecs(60 * (durationMinutes < 30 ? durationMinutes : 30));
    return QStringLiteral("開始時間: ") + timeOfDay(start) + QStringLiteral(" || 可繳卷時間: ") +
           timeOfDay(earliest) + QStringLiteral(" 後 ||");
}

QString elapsedTime(int minutes, int seconds)
{
    return QStringLiteral("%1 分 : %2 秒").arg(minutes).arg(seconds);
}

QString timeLeft(int durationMinutes, int minutes, int seconds)
{
    // Counted in seconds: 50 minutes less 12:40 is 3000 - 760 = 2240, shown as 37 分 : 20 秒.
    const int left = qMax(0, durationMinutes * 60 - (minutes * 60 + seconds));
    return elapsedTime(left / 60, left % 60);
}

QString copyDrives(const std::array<int, 11> &marked, const std::array<QString, 11> &roots)
{
    QString drives;
    // Index 0 is passed over; drives count from 1.
    for (size_t i = 1; i < marked.size(); ++i) {
        if (marked[i] == 1)
            drives += roots[i] + QLatin1Char(' ');
    }
    return drives.isEmpty() ? QStringLiteral("未使用USB") : QStringLiteral("暫存USB磁碟:  ") + drives;
}

QString fillInfo(int examid, const QString &version, int blanks, int fillPoints)
{
    return QStringLiteral("試卷編號: %1 試卷版本: %2  填充題共計 %3 題， 總分 %4 分")
        .arg(examid)
        .arg(version)
        .arg(blanks)
        .arg(fillPoints);
}

QString essayInfo(int examid, int questions, int essayPoints)
{
    return QStringLiteral("試卷編號: %1 問答題%2題，配分 %3 分(請直接將答案寫在回答欄)")
        .arg(examid)
        .arg(questions)
        .arg(essayPoints);
}

QString essayHeader(int qflag)
{
    // qflag counts from 0, so 0 is shown as question 1.
    return QStringLiteral("題目: 第 %1 題").arg(qflag + 1);
}

QString essayHeader(int qflag, const QString &points)
{
    return essayHeader(qflag) + QStringLiteral("  配分: ") + points + QStringLiteral(" 分");
}

QString essayPosition(int qflag, int questions)
{
    return QStringLiteral("目前在第 %1 題 / 共有 %2 題").arg(qflag + 1).arg(questions);
}

QString emptyBlanks(int empty)
{
    return QStringLiteral("尚有 %1 題空白 || 考生回答欄").arg(empty);
}

} // namespace SessionCaptions
