#pragma once

#include "workstation/LinuxWorkstation.h"

namespace xumexam::bench {

// A simulated exam-room workstation: the machine's real clocks, no removable drives, no display
// to switch and never a process ended, so hundreds of them can share one machine.
class CandidateWorkstation : public LinuxWorkstation
{
public:
    explicit CandidateWorkstation(const Settings &settings) : LinuxWorkstation(settings) {}

    QString firstIPv4Address() const override { return QStringLiteral("10.20.1.50"); }
    QString driveFolder(const QString &) const override { return {}; }
    int killTask(const QString &) override { return 0; }
    int setDisplayMode(quint32, quint32) override { return DisplayModeFailed; }
    QSize screenSize() const override { return {1024, 768}; }

protected:
    bool openUrl(const QUrl &) override { return false; }
};

} // namespace xumexam::bench
