#include "DriveProbe.h"

#include "text/TextFile.h"
#include "text/TextLines.h"
#include "workstation/Workstation.h"

#include <QDir>
#include <QFile>

using namespace xumexam;

namespace {

const QString kFirstDrive = QStringLiteral("D:\\");
// A candidate may keep a file of the probe's name on the drive; the next free name is taken then.
constexpr int kProbeNames = 10;

constexpr int kMostCopyDrives = 3;

QString probeName(const QString &stem, int attempt)
{
    return attempt == 0 ? stem + QStringLiteral(".txt") : QStringLiteral("%1-%2.txt").arg(stem).arg(attempt);
}

// The probe file, created where no file of its name is; empty when none could be written.
QString writeProbeFile(const QString &folder, const QString &stem)
{
    const QByteArray content =
        TextFile::utf8WithByteOrderMark(TextLines::join({QStringLiteral("1")}, LineEnding::CrLf));
    for (int attempt = 0; attempt < kProbeNames; ++attempt) {
        QFile file(QDir(folder).filePath(probeName(stem, attempt)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            return {};
        }
        const bool written = file.write(content) == content.size() && file.flush();
        file.close();
        if (written)
            return file.fileName();
        file.remove();
        return {};
    }
    return {};
}

} // namespace

QString DriveProbe::Result::label() const
{
    QString label = QStringLiteral("暫存USB磁碟:  ");
    for (const QString &root : markedRoots)
        label += root + QLatin1Char(' ');
    return label;
}

DriveProbe::Result DriveProbe::probe(const Workstation &workstation, const std::array<QString, 11> &roots)
{
    Result result;
    for (size_t i = 1; i < roots.size(); ++i) {
        if (!isWritable(workstation, roots[i], QStringLiteral("1")))
            continue;
        result.marks[i] = 1;
        result.markedRoots << roots[i];
        if (roots[i] != kFirstDrive)
            break;
    }
    return result;
}

DriveProbe::Result DriveProbe::reprobe(const Workstation &workstation, const std::array<QString, 11> &roots,
                                       const std::array<int, 11> &marks)
{
    Result result;
    result.marks = marks;
    int marked = 0;
    for (size_t i = 1; i < roots.size(); ++i) {
        if (marked < kMostCopyDrives && isWritable(workstation, roots[i], QStringLiteral("xumexam"))) {
            result.marks[i] = 1;
            ++marked;
        }
        if (result.marks[i] != 0)
            result.markedRoots << roots[i];
    }
    return result;
}

bool DriveProbe::isWritable(const Workstation &workstation, const QString &root, const QString &stem)
{
    // A drive that is not there, or goes away meanwhile, fails one of the steps and is skipped.
    const QString folder = workstation.driveFolder(root);
    if (folder.isEmpty())
        return false;
    const QString probeFile = writeProbeFile(folder, stem);
    if (probeFile.isEmpty())
        return false;
    const bool hasSpace = workstation.freeSpace(folder) > 0;
    QFile::remove(probeFile);
    return hasSpace;
}
