/*
 * Picks the server word from the file's first line or, without a file, from the workstation's
 * address.
 */
#include "ServerChoice.h"

#include "text/Trim.h"

#include <QStringList>

namespace xumexam {

const QString ServerChoice::Primary = QStringLiteral("exam");
const QString ServerChoice::Secondary = QStringLiteral("exam2");

QString ServerChoice::serverWord(bool hasApTxt, const QString &apTxt, const QString &ipAddress,
                                 const std::array<int, 2> &campusPrefix,
                                 const std::array<int, 2> &examRoomSubnets)
{
    if (hasApTxt) {
        // Line ends are unified so that the first line is cut alike for both kinds. An empty file
        // gives an empty word, not the address rule.
        const QString normalized = QString(apTxt).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return Trim(normalized.section(QLatin1Char('\n'), 0, 0));
    }
    const QStringList parts = ipAddress.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return Secondary;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok)
            return Secondary;
    }
    const bool onCampus = numbers[0] == campusPrefix[0] && numbers[1] == campusPrefix[1];
    const bool inExamRoom = numbers[2] == examRoomSubnets[0] || numbers[2] == examRoomSubnets[1];
    // Both bounds count: in an exam room 64 and 240 give Primary, 63 and 241 Secondary.
    const bool examHost = numbers[3] >= 64 && numbers[3] <= 240;
    return onCampus && inExamRoom && examHost ? Primary : Secondary;
}

} // namespace xumexam
