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

QString probeName(int attempt)
{
    return attempt == 0 ? QStringLiteral("1.txt") : QStringLiteral("1-%1.txt").arg(attempt);
}

// The probe file, created where no file of its name is; empty when none could be written.
QString writeProbeFile(const QString &folder)
{
    const QByteArray content =
        TextFile::utf8WithByteOrderMark(TextLines::join({QStringLiteral("1")}, LineEnding::CrLf));
    for (int attempt = 0; attempt < kProbeNames; ++attempt) {
        QFile file(QDir(folder).filePath(probeName(attempt)));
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
        if (!isWritable(workstation, roots[i]))
            continue;
        result.marks[i] = 1;
        result.markedRoots << roots[i];
        if (roots[i] != kFirstDrive)
            break;
    }
    return result;
}

bool DriveProbe::isWritable(const Workstation &workstation, const QString &root)
{
    // A drive that is not there, or goes away meanwhile, fails one of the steps and is skipped.
    const QString folder = workstation.driveFolder(root);
    if (folder.isEmpty())
        return false;
    const QString probeFile = writeProbeFile(folder);
    if (probeFile.isEmpty())
        return false;
    const bool hasSpace = workstation.freeSpace(folder) > 0;
    QFile::remove(probeFile);
    return hasSpace;
}
