#pragma once

#include <QStringList>

namespace xumexam {

// The mounted volumes that stand for the removable drives of the system: USB sticks, card readers.
class RemovableVolumes
{
public:
    // Mount points, sorted, so the drive letters they get stay put while nothing is plugged in.
    static QStringList mountPoints();
};

} // namespace xumexam
