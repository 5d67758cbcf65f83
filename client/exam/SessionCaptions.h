#pragma once

#include <array>
#include <QDateTime>
#include <QString>

// The captions of the exam session that are made from the session's values.
namespace SessionCaptions {

// "開始時間: " start " || 可繳卷時間: " earliest hand-in " 後 ||": a paper may be handed in after
// 30 minutes, or at its end when it is shorter.
QString examTimes(const QDateTime &start, int durationMinutes);
// The elapsed exam time as the status band shows it: minutes " 分 : " seconds " 秒".
QString elapsedTime(int minutes, int seconds);
// The time left beside it, in the same form: the exam's minutes (an extension included) less the
// elapsed time, never below 0.
QString timeLeft(int durationMinutes, int minutes, int seconds);
// The roots of the drives marked for answer copies (indexes 1 to 10), or "未使用USB".
QString copyDrives(const std::array<int, 11> &marked, const std::array<QString, 11> &roots);
// The information boxes of the fill-in and essay pages.
QString fillInfo(int examid, const QString &version, int blanks, int fillPoints);
QString essayInfo(int examid, int questions, int essayPoints);
// The essay page's question header, without and with the question's points, and its position.
QString essayHeader(int qflag);
QString essayHeader(int qflag, const QString &points);
QString essayPosition(int qflag, int questions);
// The caption beside the fill-in entry: "尚有 " n " 題空白 || 考生回答欄".
QString emptyBlanks(int empty);

} // namespace SessionCaptions
