#pragma once

#include <array>
#include <QString>
#include <QStringList>

namespace xumexam {
class Workstation;
}

// Which drives take the local copies of a candidate's answers: "D:\" when it can be written to,
// and the first of the other drives that can. A drive can be written to when a probe file can be
// created in its root and it has space left. The probe never touches a file it did not create.
class DriveProbe
{
public:
    struct Result
    {
        // Indexed as the drive roots, from 1: 1 where the drive is marked, 0 otherwise.
        std::array<int, 11> marks{};
        QStringList markedRoots;
        // "暫存USB磁碟:  " followed by each marked root and a blank.
        QString label() const;
    };

    // roots[1..10] are the drive roots in the order they are tried.
    static Result probe(const xumexam::Workstation &workstation, const std::array<QString, 11> &roots);
    // After a copy failed during the exam: every writable drive is marked until three are,
    // counting only this probe's marks; a mark made before stays whatever the drive does now.
    static Result reprobe(const xumexam::Workstation &workstation, const std::array<QString, 11> &roots,
                          const std::array<int, 11> &marks);

private:
    static bool isWritable(const xumexam::Workstation &workstation, const QString &root, const QString &stem);
};
