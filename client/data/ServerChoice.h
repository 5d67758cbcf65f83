#pragma once

#include <array>
#include <QString>

namespace xumexam {

// Which application server a workstation talks to. The exam rooms go to the primary server,
// every other workstation to the secondary; a first line in "ap.txt" pins the choice.
struct ServerChoice
{
    static const QString Primary;   // "exam"
    static const QString Secondary; // "exam2"

    // The server word: the trimmed first line of apTxt when the file exists (hasApTxt), else the
    // address rule: four dot-separated parts, the first two equal to the campus prefix, the third
    // one of the exam-room subnets, the fourth from 64 to 240 give Primary; anything else Secondary.
    static QString serverWord(bool hasApTxt, const QString &apTxt, const QString &ipAddress,
                              const std::array<int, 2> &campusPrefix,
                              const std::array<int, 2> &examRoomSubnets);
};

} // namespace xumexam
