/*
 * Reads /proc afresh on each call, summing processor time over the processes but taking the
 * largest of their memory peaks. A process whose file can't be opened is skipped and adds nothing.
 */
#include "ServerUsage.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <unistd.h>

namespace xumexam::bench {

double ServerUsage::cpuSeconds() const
{
    double seconds = 0;
    for (int pid : m_pids) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
        const QString line = QString::fromLatin1(stat.readAll());
        // The command name may itself hold spaces or parentheses, so splitting starts after the
        // last one; the 2 also skips the space.
        const QStringList fields = line.mid(line.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        // At 100 ticks per second, 250 user and 50 system ticks add 3 seconds.
        seconds += (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    return seconds;
}

double ServerUsage::peakMiB() const
{
    double peak = 0;
    for (int pid : m_pids) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const auto match = QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+) kB"))
                               .match(QString::fromLatin1(status.readAll()));
        if (match.hasMatch())
            peak = qMax(peak, match.captured(1).toDouble() / 1024);
    }
    return peak;
}

} // namespace xumexam::bench
